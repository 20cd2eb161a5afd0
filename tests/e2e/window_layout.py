"""The main window's rectangles, read from the layout table the window is built from.

The build writes the table as JSON (tests/e2e/window_layout_json.cpp) and CTest
names the file in DORVEXA_WINDOW_LAYOUT, so no test keeps its own copy of a
control's place.
"""

import json
import os


def _load():
    path = os.environ.get("DORVEXA_WINDOW_LAYOUT")
    if not path:
        raise SystemExit("DORVEXA_WINDOW_LAYOUT names no layout file; run the tests through CTest")
    with open(path, encoding="utf-8") as table:
        return {name: tuple(rect) for name, rect in json.load(table).items()}


_RECTS = _load()


def rect(name):
    """(x, y, width, height) of a control, or of "window", from the window's top-left corner."""
    return _RECTS[name]
