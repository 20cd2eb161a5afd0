#!/usr/bin/env python3
"""End-to-end tests of the real program under Xvfb and openbox.

    e2e_tests.py TEST PROGRAM RESOURCES

runs one test on a display of its own. Exit status 0 is a pass, 77 a skip
(something needed is not installed), anything else a failure.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from window_layout import rect  # noqa: E402
from x11_session import (  # noqa: E402
    ABOUT_WINDOW, MAIN_WINDOW, chosen_test, pil_or_reexec, run_in_session, skip, wait_until)

# Rectangles of the main window (x, y, width, height), from its layout table.
TITLE_STRIP = rect("imgTitulek")
MIN_PAIR = rect("imgMinOff")
END_PAIR = rect("imgEndOff")
INPUT_BOX = rect("txtVstup")
OUTPUT_BOX = rect("txtVystup")
DIRECTION_LABEL = rect("lblSmerDekodovani")
CHART_ROW_A = rect("lblPa")
IMG_ENTER = rect("imgEnter")
IMG_DELETE = rect("imgDelete")
IMG_EXIT = rect("imgExit")
IMG_OPROG = rect("imgOProg")
# Background points: no control lies there.
BACKGROUND = (216, 150)
RIGHT_MARGIN = (541, 250)

# Each hover caption: the picture that shows it and the part of the caption's
# box that no picture or box covers.
HOVER_CAPTIONS = {
    "ENTER": (IMG_ENTER, (144, 232, 32, 16)),
    "SMAŽ": (IMG_DELETE, (152, 288, 24, 16)),
    "EXIT": (IMG_EXIT, (512, 400, 25, 16)),
    "O programu": (IMG_OPROG, (456, 448, 65, 17)),
}

RED = (255, 0, 0)
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)


def centre(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def pixels(image, rect, origin=(0, 0)):
    x, y, w, h = rect
    x += origin[0]
    y += origin[1]
    return list(image.crop((x, y, x + w, y + h)).getdata())


def has_text(image, rect, origin):
    """Whether white lettering stands in a rectangle of the window."""
    return sum(1 for p in pixels(image, rect, origin) if min(p) > 160) >= 5


def copy_box(session, box):
    """The text of a box, through the clipboard."""
    session.click(*session.at(centre(box)))
    session.key("ctrl+a")
    session.key("ctrl+c")
    return wait_until(lambda: session.clipboard() or None, "the clipboard to fill", 5)


def expect_geometry(session, window, expected, what):
    try:
        wait_until(lambda: session.geometry(window) == expected, f"{what}: {expected}", 5)
    except AssertionError as failure:
        raise AssertionError(f"{failure}; the window is at {session.geometry(window)}") from None


def expect_still(session, window, expected, what):
    time.sleep(0.4)
    seen = session.geometry(window)
    assert seen == expected, f"{what}: the window moved from {expected} to {seen}"


# --- the tests ---------------------------------------------------------------


def test_smoke(session, resources):
    """Start-up centred, focus in the input box, Enter translates."""
    expect_geometry(session, session.main_window, (240, 148, 545, 473), "start-up")
    session.pointer_to(1, 1)
    session.type_text("SOS")
    session.key("Return")
    assert copy_box(session, OUTPUT_BOX) == ".../---/.../"


def test_drag_moves_window(session, resources):
    """A drag on the title strip or the background moves the window by exactly the drag."""
    drags = [
        ("title strip, left button", (100, 15), 1, (37, 23)),
        ("background, left button", BACKGROUND, 1, (-51, 12)),
        ("right margin, left button", RIGHT_MARGIN, 1, (-9, -30)),
        ("title strip, right button", (60, 12), 3, (44, -17)),
        ("background, middle button", BACKGROUND, 2, (-20, 31)),
    ]
    window = session.main_window
    for what, point, button, offset in drags:
        x, y, w, h = session.geometry(window)
        session.drag(session.at(point), offset, button)
        moved = (x + offset[0], y + offset[1], w, h)
        expect_geometry(session, window, moved, what)
        # The move ended with the release: the pointer goes on alone.
        session.move_in_steps(session.pointer(), (120, 90), pause=0.03)
        expect_still(session, window, moved, what + ", after the release")


def test_press_moves_nothing(session, resources):
    """A drag that starts on a label or a box leaves the window where it is."""
    window = session.main_window
    start = session.geometry(window)
    for what, rect in [("chart label", CHART_ROW_A), ("input box", INPUT_BOX),
                       ("output box", OUTPUT_BOX), ("direction label", DIRECTION_LABEL)]:
        session.drag(session.at(centre(rect)), (40, 30))
        expect_still(session, window, start, what)


def box_filled(session, box):
    """Whether a box shows text, not only its blue ground."""
    area = (box[0] + 4, box[1] + 4, 150, 40)
    return any(p != BLUE for p in pixels(session.screenshot(), area, session.main_origin()))


def start_long_translation(session):
    """Pastes twenty million characters twice and presses Enter: the program is busy for a second
    or more, longer than a drag takes (one paste and its translation no longer are)."""
    text = ("příliš žluťoučký kůň úpěl ďábelské ódy " * 513000)[:20_000_000]
    session.own_selection("clipboard", text)
    # What is sent next waits in the queue behind these.
    session.key("ctrl+v", "ctrl+v", "Return")


def test_click_moves_nothing(session, resources):
    """A press whose release is queued with it is a click: the window stays and takes keys."""
    window = session.main_window
    start = session.geometry(window)
    # Instant taps: press and release in the same instant.
    for what, point in [("tap on the title strip", (100, 15)), ("tap on the background", BACKGROUND)]:
        session.click(*session.at(point))
        session.move_in_steps(session.at(point), (90, 70), pause=0.03)
        expect_still(session, window, start, what)

    # A finger's click while a long translation keeps the program busy.
    session.pointer_to(*session.at((60, 12)))
    start_long_translation(session)
    session.run("xdotool", "mousedown", "1", "sleep", "0.1", "mouseup", "1")
    assert not box_filled(session, OUTPUT_BOX), "the translation ended before the click"
    wait_until(lambda: box_filled(session, OUTPUT_BOX), "the translation to end", 60)
    session.move_in_steps(session.at((60, 12)), (-70, 60), pause=0.03)
    expect_still(session, window, start, "click during a translation")
    session.type_text("xyz")
    session.key("ctrl+End", "shift+Home", "ctrl+c")
    wait_until(lambda: session.clipboard() == "xyz", "the keys typed after the click, xyz", 5)

    # A whole drag queued while the program is busy moves by exactly its travel, also when the
    # pointer goes on before the program catches up (the toolkit then keeps none of the drag's
    # moves, only its release).
    moved = start
    for what, travel_after in [("drag during a translation", None),
                               ("drag during a translation, then a move", (60, 45))]:
        session.pointer_to(*session.at(centre(IMG_DELETE)))
        session.run("xdotool", "click", "1")
        wait_until(lambda: not box_filled(session, OUTPUT_BOX), "the output box cleared")
        session.click(*session.at(centre(INPUT_BOX)))
        session.key("ctrl+a")
        start_long_translation(session)
        session.drag(session.at((100, 15)), (-41, 27))
        if travel_after:
            session.run("xdotool", "mousemove_relative", "--", *map(str, travel_after))
        assert not box_filled(session, OUTPUT_BOX), f"the translation ended before the {what}"
        wait_until(lambda: box_filled(session, OUTPUT_BOX), "the translation to end", 60)
        moved = (moved[0] - 41, moved[1] + 27, start[2], start[3])
        expect_geometry(session, window, moved, what)
        session.move_in_steps(session.at((100, 15)), (50, 50), pause=0.03)
        expect_still(session, window, moved, what + ", after the release")

    # And a drag with the program idle still moves the window by exactly the drag.
    session.drag(session.at((100, 15)), (33, -19))
    moved = (moved[0] + 33, moved[1] - 19, start[2], start[3])
    expect_geometry(session, window, moved, "drag")
    session.move_in_steps(session.at((100, 15)), (-60, 40), pause=0.03)
    expect_still(session, window, moved, "drag, after the release")


# Letters missing from the keyboard's map: xdotool types each by binding it to a spare key code
# and back, and openbox, taking in each change of the map, is slow to pass on the next click.
UNMAPPED_TEXTS = ("øøø", "žžž")
FRESH_STARTS = 6


def test_click_after_unmapped_keys(session, resources):
    """After letters typed through changes of the key map, a click on the background, a move and
    a click leave the window where it was and not following the pointer, start after start; a
    drag still moves it by exactly the drag."""
    place = (200, 120)
    # Points in the window: the background below the direction label, and the input box.
    background, input_box = (166, 235), (130, 87)
    faults = []

    def type_in_output_box(text):
        session.run("xdotool", "windowmove", "--sync", window, *map(str, place))
        expect_geometry(session, window, place + session.geometry(window)[2:], "placed")
        session.click(*session.at(centre(OUTPUT_BOX)))
        session.run("xdotool", "type", "--delay", "2", text)

    def check(what, expected):
        seen = session.geometry(window)[:2]
        session.move_in_steps(session.pointer(), (150, 120), pause=0.03)
        time.sleep(0.3)
        after = session.geometry(window)[:2]
        if seen != expected:
            faults.append(f"{what}: moved to {seen}, not {expected}")
        if after != seen:
            faults.append(f"{what}: follows the pointer, now at {after}")

    for start in range(FRESH_STARTS):
        if start:
            session.restart_program()
        window = session.main_window
        for text in UNMAPPED_TEXTS:
            type_in_output_box(text)
            # Both clicks sent at once.
            session.run("xdotool", "mousemove", *map(str, session.at(background)), "click", "1",
                        "mousemove", *map(str, session.at(input_box)), "click", "1")
            time.sleep(0.4)
            check(f"start {start + 1}, {text}, clicks", place)
        type_in_output_box(UNMAPPED_TEXTS[0])
        dragged = (place[0] - 37, place[1] + 41)
        session.drag(session.at(background), (-37, 41))
        try:
            wait_until(lambda: session.geometry(window)[:2] == dragged, "the drag's end", 3)
        except AssertionError:
            pass  # check() tells where the window went
        check(f"start {start + 1}, drag", dragged)
    rounds = FRESH_STARTS * len(UNMAPPED_TEXTS)
    assert not faults, f"in {rounds} rounds of clicks and {FRESH_STARTS} drags: " + "; ".join(faults)


def test_minimize(session, resources):
    """The minimize picture iconifies; after a restore it still shows its hover picture."""
    window = session.main_window
    origin = session.main_origin()
    session.pointer_to(*session.at(centre(MIN_PAIR)))
    wait_until(lambda: RED in pixels(session.screenshot(), MIN_PAIR, origin),
               "the minimize button's hover picture")
    session.run("xdotool", "click", "1")
    wait_until(lambda: "_NET_WM_STATE_HIDDEN" in session.window_state(window), "iconified")
    session.run("xdotool", "windowactivate", "--sync", window, check=False)
    wait_until(lambda: "_NET_WM_STATE_HIDDEN" not in session.window_state(window), "restored")
    session.wait_for_window(MAIN_WINDOW)

    def drawn_pair():
        pair = pixels(session.screenshot(), MIN_PAIR, origin)
        return pair if any(p != (0, 0, 0) for p in pair) else None

    shown = wait_until(drawn_pair, "the restored window drawn")
    assert RED in shown and GREEN not in shown, "the hover picture is gone after the restore"


def test_minimize_after_quick_restores(session, resources):
    """The minimize picture keeps working when the window manager restores the window at once."""
    window = session.main_window
    origin = session.main_origin()

    def hidden():
        return "_NET_WM_STATE_HIDDEN" in session.window_state(window)

    def minimize_and_restore(what, timeout=5.0):
        session.run("xdotool", "click", "1")
        wait_until(hidden, f"{what}: iconified", timeout)
        time.sleep(0.15)
        session.run("xdotool", "windowactivate", window, check=False)
        wait_until(lambda: not hidden(), f"{what}: restored")

    session.pointer_to(*session.at(centre(MIN_PAIR)))
    wait_until(lambda: RED in pixels(session.screenshot(), MIN_PAIR, origin),
               "the minimize button's hover picture")
    for turn in range(3):
        minimize_and_restore(f"quick restore {turn + 1}")
    # The same while the program is busy: it minimizes and at once starts a
    # translation, so it hears of the iconify and the restore only when both
    # are over.
    start_long_translation(session)
    session.run("xdotool", "click", "1", "key", "Return")
    wait_until(hidden, "iconified behind a translation", 60)
    time.sleep(0.15)
    session.run("xdotool", "windowactivate", window, check=False)
    wait_until(lambda: not hidden(), "restored behind a translation")
    for turn in range(3):
        minimize_and_restore(f"later click {turn + 1}", timeout=30 if turn == 0 else 5)


def test_about(session, resources):
    """The About window opens centred, blocks the main window, closes on a click and a key."""
    main = session.main_window
    # Off the centre first: the About window still centres on the screen.
    session.drag(session.at((100, 15)), (-60, 45))
    main_geometry = (180, 193, 545, 473)
    expect_geometry(session, main, main_geometry, "the main window dragged")
    origin = main_geometry[:2]
    session.click(*session.at(centre(INPUT_BOX)))
    session.type_text("ab")

    session.pointer_to(*session.at(centre(IMG_OPROG)))
    session.run("xdotool", "click", "1")
    about = session.wait_for_window(ABOUT_WINDOW)
    assert session.geometry(about) == (375, 299, 274, 170), \
        f"About window at {session.geometry(about)}"
    # Modal and transient for the main window: kept above it, no taskbar entry.
    assert "_NET_WM_STATE_MODAL" in session.window_state(about)
    transient_for = session.run("xprop", "-id", about, "WM_TRANSIENT_FOR").split()[-1]
    assert int(transient_for, 16) == int(main), f"transient for {transient_for}, not {main}"

    # The main window takes no clicks or drags meanwhile.
    before = session.screenshot()
    session.click(*session.at(centre(DIRECTION_LABEL)))
    session.drag(session.at((100, 15)), (30, 30))
    time.sleep(0.3)
    after = session.screenshot()
    assert session.visible_windows(ABOUT_WINDOW), "a click on the main window closed About"
    assert session.geometry(main) == main_geometry, "the main window moved under About"
    assert pixels(after, DIRECTION_LABEL, origin) == pixels(before, DIRECTION_LABEL, origin), \
        "the direction label answered a click under About"

    x, y, w, h = session.geometry(about)
    session.click(x + w // 2, y + h // 2)
    session.wait_for_no_window(ABOUT_WINDOW)

    session.pointer_to(*session.at(centre(IMG_OPROG)))
    session.run("xdotool", "click", "1")
    session.wait_for_window(ABOUT_WINDOW)
    session.key("Return")
    session.wait_for_no_window(ABOUT_WINDOW)
    # The Return that closed it neither translated nor reached the input box.
    time.sleep(0.3)
    output = pixels(session.screenshot(), (OUTPUT_BOX[0], OUTPUT_BOX[1], 180, 160), origin)
    assert all(p == BLUE for p in output), "the output box is no longer empty"
    assert copy_box(session, INPUT_BOX) == "ab"


def exit_by_picture(session):
    """Clicks the exit picture, expects the program to end with status 0 and gives the seconds
    it took."""
    session.pointer_to(*session.at(centre(IMG_EXIT)))
    started = time.monotonic()
    session.run("xdotool", "click", "1")
    status = session.wait_for_exit()
    assert status == 0, f"exit status {status}"
    return time.monotonic() - started


def test_exit_picture(session, resources):
    """The exit picture ends the program with status 0, a translation on screen."""
    session.type_text("e")
    session.key("Return")
    exit_by_picture(session)


def test_close_picture(session, resources):
    """The close picture, reached from its rest picture, ends the program with status 0."""
    session.pointer_to(*session.at(centre(END_PAIR)))
    session.run("xdotool", "click", "1")
    status = session.wait_for_exit()
    assert status == 0, f"exit status {status}"


def test_hover(session, resources):
    """Each hover state shows where the layout puts it and goes when the pointer crosses the background."""
    origin = session.main_origin()

    def shot():
        return session.screenshot()

    for name, (picture, caption) in HOVER_CAPTIONS.items():
        session.pointer_to(*session.at(BACKGROUND))
        assert not has_text(shot(), caption, origin), f'"{name}" shows before the pointer came'
        session.pointer_to(*session.at(centre(picture)))
        wait_until(lambda: has_text(shot(), caption, origin), f'"{name}" to appear')
        session.pointer_to(*session.at(BACKGROUND))
        wait_until(lambda: not has_text(shot(), caption, origin), f'"{name}" to go')
    for name, pair in [("minimize", MIN_PAIR), ("close", END_PAIR)]:
        assert GREEN in pixels(shot(), pair, origin), f"{name} is not at rest"
        session.pointer_to(*session.at(centre(pair)))
        wait_until(lambda: RED in pixels(shot(), pair, origin) and
                   GREEN not in pixels(shot(), pair, origin), f"{name} to show its hover picture")
        session.pointer_to(*session.at(RIGHT_MARGIN))
        wait_until(lambda: GREEN in pixels(shot(), pair, origin) and
                   RED not in pixels(shot(), pair, origin), f"{name} back at rest")


HIDPI_PICTURES = [
    ("imgTitulek.gif", TITLE_STRIP),
    ("imgMinOff.ico", MIN_PAIR),
    ("imgEndOff.ico", END_PAIR),
    ("imgEnter.ico", IMG_ENTER),
    ("imgDelete.ico", IMG_DELETE),
    ("imgExit.ico", IMG_EXIT),
    ("imgOProg.ico", IMG_OPROG),
]


def test_hidpi(session, resources):
    """At scale factor 2 the window is 1090 x 946 device pixels and its pixel art is doubled, unblurred."""
    Image = pil_or_reexec()
    x, y, w, h = session.geometry(session.main_window)
    assert (w, h) == (1090, 946), f"window of {w} x {h} device pixels"
    session.pointer_to(1, 1)
    time.sleep(0.3)
    shot = session.screenshot()
    for name, (px, py, pw, ph) in HIDPI_PICTURES:
        picture = Image.open(os.path.join(resources, name)).convert("RGBA")
        assert picture.size == (pw, ph), f"{name} is {picture.size}"
        on_black = Image.new("RGBA", picture.size, (0, 0, 0, 255))
        on_black.alpha_composite(picture)
        expected = list(on_black.convert("RGB").resize((2 * pw, 2 * ph), Image.NEAREST).getdata())
        seen = pixels(shot, (x + 2 * px, y + 2 * py, 2 * pw, 2 * ph))
        # The input box covers the translate picture's top row.
        first_row = 2 * (2 * pw) if name == "imgEnter.ico" else 0
        wrong = sum(1 for a, b in zip(seen[first_row:], expected[first_row:]) if a != b)
        assert wrong == 0, f"{name}: {wrong} of {len(expected) - first_row} device pixels differ"
    # The boxes in proportion: their blue starts and ends on doubled edges.
    for name, (bx, by, bw, bh) in [("input box", INPUT_BOX), ("output box", OUTPUT_BOX)]:
        column = [shot.getpixel((x + 2 * bx + 4, y + row)) for row in range(2 * by - 2,
                                                                             2 * (by + bh) + 2)]
        blue_rows = [i for i, p in enumerate(column) if p == BLUE]
        assert blue_rows and blue_rows[0] == 2 and blue_rows[-1] == 2 * bh + 1, \
            f"{name}: blue rows {blue_rows[:1]}..{blue_rows[-1:]} of {2 * bh}"
        row = [shot.getpixel((x + col, y + 2 * by + 20)) for col in range(2 * bx - 2, 2 * bx + 4)]
        assert row[:2] == [(0, 0, 0)] * 2 and row[2:] == [BLUE] * 4, f"{name}: left edge {row}"

    # The About window likewise, its picture inside a doubled margin.
    session.click(x + 2 * centre(IMG_OPROG)[0], y + 2 * centre(IMG_OPROG)[1])
    about = session.wait_for_window(ABOUT_WINDOW)
    ax, ay, aw, ah = session.geometry(about)
    assert (aw, ah) == (548, 340), f"About window of {aw} x {ah} device pixels"
    time.sleep(0.3)
    shot = session.screenshot()
    info = Image.open(os.path.join(resources, "imgInfo.jpg")).convert("RGB")
    expected = list(info.resize((2 * 258, 2 * 154), Image.NEAREST).getdata())
    wrong = sum(1 for a, b in zip(pixels(shot, (ax + 16, ay + 16, 2 * 258, 2 * 154)), expected)
                if a != b)
    assert wrong == 0, f"imgInfo.jpg: {wrong} of {len(expected)} device pixels differ"
    assert set(pixels(shot, (ax, ay, aw, 16))) == {(0, 0, 0)}, "the About margin is not black"

    # A drag by odd numbers of device pixels moves the window by exactly those.
    session.key("Return")
    session.wait_for_no_window(ABOUT_WINDOW)
    session.drag((x + 200, y + 30), (37, -23))
    expect_geometry(session, session.main_window, (x + 37, y - 23, w, h), "drag")


BOXES = [("input box", INPUT_BOX), ("output box", OUTPUT_BOX)]


def paste_gestures(box):
    """The three pastes, each as (name, action); the middle click points past the text's end."""
    x, y, w, h = box
    return [
        ("Ctrl+V", lambda session: session.key("ctrl+v")),
        ("Shift+Insert", lambda session: session.key("shift+Insert")),
        ("a middle click", lambda session: session.click(*session.at((x + w - 24, y + h - 8)),
                                                         button=2)),
    ]


def expect_box_text(session, box, expected):
    """The box's whole text, copied out through the clipboard, is expected."""
    session.click(*session.at(centre(box)))
    session.key("ctrl+a")
    session.key("ctrl+c")
    seen = []
    try:
        wait_until(lambda: seen.append(session.clipboard()) or seen[-1] == expected,
                   f"the box's text {expected!r}", 5)
    except AssertionError:
        raise AssertionError(f"the box holds {seen[-1]!r}, expected {expected!r}") from None


def test_paste_nothing_owned(session, resources):
    """With nothing owning the clipboard or the selection, each paste in either box does nothing."""
    for selection in ("clipboard", "primary"):
        assert not session.selection_owned(selection), f"something owns {selection} already"
    for box_name, box in BOXES:
        session.click(*session.at(centre(box)))
        for gesture, paste in paste_gestures(box):
            paste(session)
            session.expect_running(f"{gesture} in the {box_name}")
    for mark, (_, box) in zip("ab", BOXES):
        session.click(*session.at(centre(box)))
        session.type_text(mark)
        expect_box_text(session, box, mark)


# A no-break space on the clipboard comes back out of the box as one.
CLIPBOARD_TEXT = "a\u00a0b"
PRIMARY_TEXT = "čř"


def test_paste_owned(session, resources):
    """With text on the clipboard and in the selection, each paste in either box pastes it."""
    for box_name, box in BOXES:
        session.own_selection("clipboard", CLIPBOARD_TEXT)
        session.own_selection("primary", PRIMARY_TEXT)
        session.click(*session.at(centre(box)))
        for gesture, paste in paste_gestures(box):
            paste(session)
            session.expect_running(f"{gesture} in the {box_name}")
        expect_box_text(session, box, 2 * CLIPBOARD_TEXT + PRIMARY_TEXT)


def test_box_menu_czech(session, resources):
    """The boxes' context menu is Qt's own in Czech: its K item is Kopírovat."""
    session.type_text("ab")
    session.key("ctrl+a")
    point = session.at(centre(INPUT_BOX))
    session.click(*point, button=3)
    below_pointer = (point[0] + 12, point[1] + 12)
    wait_until(lambda: session.screenshot().getpixel(below_pointer) != BLUE, "the context menu")
    session.key("k")
    wait_until(lambda: session.clipboard() == "ab", 'the menu\'s "Kopírovat" to copy', 5)


def test_dead_keys_compose(session, resources):
    """On the Czech keyboard, letters composed with its dead acute, caron and ring are typed."""
    # Dead keys of the keyboard itself: xdotool would otherwise map each to a
    # spare key code just before pressing it, and X may read the new map late.
    session.run("setxkbmap", "-layout", "cz")
    session.start_program()
    session.key("dead_acute", "a", "dead_caron", "r", "dead_abovering", "u", "dead_acute", "e")
    expect_box_text(session, INPUT_BOX, "ářůé")


# 10 MB of Czech, as in the report that found the aborts. It pastes in 400 MB
# of address space, but its translation (30 M characters of Morse) does not
# fit; in 600 MB both do.
MEMORY_CAP = 400 * 1024 * 1024
MEGABYTES_OF_CZECH = "Příliš žluťoučký kůň úpěl ďábelské ódy, řekl Čapek.\n" * 180000


def message_shown(session):
    """The message, a second window of the program's caption, if it is up."""
    others = [w for w in session.visible_windows(MAIN_WINDOW) if w != session.main_window]
    return others[0] if others else None


def close_message(session, message):
    """Closes the message with Return once it has the focus, so the key goes nowhere else."""
    wait_until(lambda: session.run("xdotool", "getactivewindow", check=False).strip() == message,
               "the message to take the focus", 5)
    session.key("Return")
    wait_until(lambda: not message_shown(session), "the message to close", 5)


def expect_box_length(session, box, expected):
    """The box's text, copied out through the clipboard, is as long as expected."""
    session.click(*session.at(centre(box)))
    session.key("ctrl+a", "ctrl+c")
    seen = []
    try:
        wait_until(lambda: seen.append(len(session.clipboard())) or seen[-1] == expected,
                   f"the box's text of {expected} characters", 10)
    except AssertionError:
        raise AssertionError(f"the box holds {seen[-1]} characters, expected {expected}") from None


def set_memory_cap(session, cap):
    """Sets the program's limit of address space; None lifts it."""
    session.run("prlimit", "--pid", str(session.program_process.pid),
                f"--as={cap or 'unlimited'}:unlimited")


def test_out_of_memory(session, resources):
    """Short of memory, a translation is refused with the message and the output box keeps its
    text, and pasting the same 10 MB over it again ends nothing: it completes or is refused. The
    messages are closed and the boxes read with the cap lifted: near it, the window may have too
    little room left to close a window or to copy."""
    if os.environ.get("DORVEXA_SANITIZED") == "ON":
        skip("the sanitizers need more address space than the cap leaves")
    capped = os.path.join(session.dir, "capped")
    with open(capped, "w") as script:
        script.write(f'#!/bin/sh\nexec prlimit --as={MEMORY_CAP}:unlimited -- "{session.program}"\n')
    os.chmod(capped, 0o700)
    session.program = capped
    session.start_program()
    session.click(*session.at(centre(OUTPUT_BOX)))
    session.type_text("x")
    session.own_selection("clipboard", MEGABYTES_OF_CZECH)
    session.click(*session.at(centre(INPUT_BOX)))
    session.key("ctrl+v")
    session.expect_running("a paste of 10 MB", settle=2)
    assert not message_shown(session), "the first paste of 10 MB was refused"
    session.click(*session.at(centre(IMG_ENTER)))
    wait_until(lambda: message_shown(session), "the message that memory ran out", 30)
    for again in (False, True):
        if again:
            set_memory_cap(session, MEMORY_CAP)
            session.click(*session.at(centre(INPUT_BOX)))
            session.key("ctrl+a", "ctrl+v")
            session.expect_running("a paste of 10 MB over them", settle=3)
        set_memory_cap(session, None)
        while message := message_shown(session):
            close_message(session, message)
        expect_box_text(session, OUTPUT_BOX, "x")
        expect_box_length(session, INPUT_BOX, len(MEGABYTES_OF_CZECH))


TESTS = {
    "smoke": (test_smoke, {}),
    "drag_moves_window": (test_drag_moves_window, {}),
    "press_moves_nothing": (test_press_moves_nothing, {}),
    "click_moves_nothing": (test_click_moves_nothing, {}),
    "click_after_unmapped_keys": (test_click_after_unmapped_keys, {}),
    "minimize": (test_minimize, {}),
    "minimize_after_quick_restores": (test_minimize_after_quick_restores, {}),
    "about": (test_about, {}),
    "exit_picture": (test_exit_picture, {}),
    "close_picture": (test_close_picture, {}),
    "hover": (test_hover, {}),
    "hidpi": (test_hidpi, {"screen": (1280, 1024), "env": {"QT_SCALE_FACTOR": "2"}}),
    "paste_nothing_owned": (test_paste_nothing_owned, {}),
    "paste_owned": (test_paste_owned, {}),
    "box_menu_czech": (test_box_menu_czech, {}),
    "dead_keys_compose": (test_dead_keys_compose, {"start_program": False}),
    "out_of_memory": (test_out_of_memory, {"start_program": False}),
}


def main():
    name, (test, options), (program, resources) = chosen_test(TESTS, "PROGRAM", "RESOURCES")
    run_in_session(name, lambda session: test(session, resources), program, **options)


if __name__ == "__main__":
    main()
