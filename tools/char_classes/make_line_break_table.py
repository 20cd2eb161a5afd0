#!/usr/bin/env python3
"""Writes textview/line_break_ranges.inc, the line-break class of every code
point, from the Unicode data's LineBreak.txt (Debian's unicode-data):

    tools/char_classes/make_line_break_table.py \\
        /usr/share/unicode/LineBreak.txt > textview/line_break_ranges.inc

The classes are resolved as the line breaking reads them: AI, SG and XX are
AL; CJ is NS; SA is CM for a combining mark (Mn, Mc) and AL otherwise. Each
entry is the first code point of a range of one class, which runs to the
next entry."""

import re
import sys

# Unassigned code points in these ranges default to ID (or PR), as the
# file's header says.
DEFAULTS = [
    (0x3400, 0x4DBF, "ID"),
    (0x4E00, 0x9FFF, "ID"),
    (0xF900, 0xFAFF, "ID"),
    (0x20000, 0x2FFFD, "ID"),
    (0x30000, 0x3FFFD, "ID"),
    (0x1F000, 0x1FAFF, "ID"),
    (0x1FC00, 0x1FFFD, "ID"),
    (0x20A0, 0x20CF, "PR"),
]
RESOLVED = {"AI": "AL", "SG": "AL", "XX": "AL", "CJ": "NS"}
LINE = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?;(\w+)\s*#\s*(\w+)")


def main(path):
    classes = ["AL"] * 0x110000
    for first, last, value in DEFAULTS:
        classes[first : last + 1] = [value] * (last - first + 1)
    with open(path, encoding="utf-8") as data:
        name = data.readline().strip("# \n")
        for line in data:
            match = LINE.match(line)
            if not match:
                continue
            first = int(match.group(1), 16)
            last = int(match.group(2) or match.group(1), 16)
            value, category = match.group(3), match.group(4)
            if value == "SA":
                value = "CM" if category in ("Mn", "Mc") else "AL"
            value = RESOLVED.get(value, value)
            classes[first : last + 1] = [value] * (last - first + 1)
    print("// Made by tools/char_classes/make_line_break_table.py from %s;" % name)
    print("// do not edit. Each range runs to the next one's first code point.")
    previous = None
    for code, value in enumerate(classes):
        if value != previous:
            print("{0x%04X, LB::k%s}," % (code, value))
            previous = value


if __name__ == "__main__":
    main(sys.argv[1])
