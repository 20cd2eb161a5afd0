#!/usr/bin/env python3
"""Remakes the README's picture of the main window.

    python3 tests/e2e/make_screenshot.py build/default/ui/dorvexa docs/screenshot.png

starts the program under Xvfb and openbox, types a Czech sentence, translates
it with Enter and saves the window, cropped from the screen, as a PNG.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from x11_session import Session, pil_or_reexec, require_tools, wait_until  # noqa: E402

SENTENCE = "Dobrý den, světe! Jak se máš?"


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM OUTPUT.png")
    program, output = sys.argv[1:]
    require_tools()
    pil_or_reexec()
    with Session(program) as session:
        session.pointer_to(1, 1)
        session.type_text(SENTENCE)
        session.key("Return")
        x, y, w, h = session.geometry(session.main_window)
        # Wait for the translation to be drawn: Morse text in the output box.
        def window_shot():
            shot = session.screenshot().crop((x, y, x + w, y + h))
            drawn = any(min(p) > 160 for p in shot.crop((12, 308, 200, 324)).getdata())
            return shot if drawn else None

        time.sleep(0.3)
        shot = wait_until(window_shot, "the translation on screen")
    shot.save(output)
    print(f"{output}: {shot.size[0]} x {shot.size[1]}")


if __name__ == "__main__":
    main()
