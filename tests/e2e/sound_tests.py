#!/usr/bin/env python3
"""The window's playback heard as a listener hears it.

    sound_tests.py TEST PROGRAM MORSE_LISTEN DORVEXA_CLI

runs one test with the real program under Xvfb and openbox, playing into a
private PulseAudio server whose null output parec records; MORSE_LISTEN reads
the recording back as Morse, and DORVEXA_CLI writes the same text as a sound
file to compare with. Exit status 0 is a pass, 77 a skip.
"""

import array
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2e_tests import (DIRECTION_LABEL, IMG_OPROG, INPUT_BOX, OUTPUT_BOX,  # noqa: E402
                       centre, copy_box, exit_by_picture, expect_geometry, pixels)
from morse_listen import listen  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402
from x11_session import (  # noqa: E402
    ABOUT_WINDOW, chosen_test, run_in_session, skip, wait_until)


def same_as_the_sound_file(raw, cli, text, options):
    """Whether a recording holds, sample for sample, what dorvexa-cli writes for the text."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "lesson.wav")
        subprocess.run([cli, "sound", *options, "-o", path], input=text.encode(), check=True,
                       timeout=60)
        with wave.open(path) as sound:
            written = array.array("h", sound.readframes(sound.getnframes()))
    recorded = array.array("h", raw)

    def first_sound(samples):
        return next((i for i, sample in enumerate(samples) if sample), len(samples))

    # The file starts with its first tone, the recording with silence.
    start = first_sound(recorded) - first_sound(written)
    played = recorded[start:start + len(written)]
    return start >= 0 and played == written and not any(recorded[start + len(written):])


def context_menu(session, box, *keys):
    """Opens a box's context menu and works it with keys."""
    session.pointer_to(*session.at(centre(box)))
    session.run("xdotool", "click", "3")
    time.sleep(0.5)
    for key in keys:
        session.key(key)
        time.sleep(0.15)


# The playback entries close the menu: "Přehrát" or "Zastavit", then the
# "Rychlost" and "Tón" submenus. Up from the open menu reaches the last one.
PLAY_ENTRY = ("Up", "Up", "Up", "Return")


def speed_entry(index):
    return ("Up", "Up", "Right") + ("Down",) * index + ("Return",)


def tone_entry(index):
    return ("Up", "Right") + ("Down",) * index + ("Return",)


def direction_caption(session):
    return pixels(session.screenshot(), DIRECTION_LABEL, session.main_origin())


def test_window_listen(session, pulse, listener, cli):
    """Přehrát in the output box's menu plays its Morse at the speed and tone chosen, while the window works on."""
    session.pointer_to(1, 1)
    session.type_text("SOS ahoj")
    session.key("Return")
    played = copy_box(session, OUTPUT_BOX)
    assert played == ".../---/...//.-/..../---/.---/", f"output box: {played!r}"

    context_menu(session, OUTPUT_BOX, *speed_entry(2))  # 15 slov za minutu
    context_menu(session, OUTPUT_BOX, *tone_entry(4))  # 800 Hz
    pulse.start_recording()
    context_menu(session, OUTPUT_BOX, *PLAY_ENTRY)
    wait_until(lambda: pulse.streams() == 1, "the playback stream", 5)

    # Meanwhile the window answers: a translation, a direction switch, a move
    # and the About window.
    started = time.monotonic()
    caption = direction_caption(session)
    session.click(*session.at(centre(INPUT_BOX)))
    session.key("ctrl+End")
    session.type_text("e")
    session.key("Return")
    translated = copy_box(session, OUTPUT_BOX)
    assert translated == ".../---/...//.-/..../---/.---/\n./", f"during playback: {translated!r}"
    session.key("shift+ctrl")
    wait_until(lambda: direction_caption(session) != caption, "the direction switch", 3)
    x, y, w, h = session.geometry(session.main_window)
    session.drag(session.at((100, 15)), (-30, 20))
    expect_geometry(session, session.main_window, (x - 30, y + 20, w, h), "the window dragged")
    session.pointer_to(*session.at(centre(IMG_OPROG)))
    session.run("xdotool", "click", "1")
    about = session.wait_for_window(ABOUT_WINDOW)
    ax, ay, aw, ah = session.geometry(about)
    session.click(ax + aw // 2, ay + ah // 2)
    session.wait_for_no_window(ABOUT_WINDOW)
    assert pulse.streams() == 1, "the playback stopped while the window worked"
    worked = time.monotonic() - started

    wait_until(lambda: pulse.streams() == 0, "the playback to end", 30)
    raw = pulse.stop_recording()
    morse, worst, tone = listen(listener, "-", 15, raw=raw)
    print(f"played {played!r}, heard {morse!r}, worst timing error {worst:.2f} ms, tone {tone:.1f} Hz;"
          f" {worked:.1f} s of typing, translating, switching, moving and About during playback")
    assert morse == played, f"heard {morse!r}, the box holds {played!r}"
    assert worst < 3, f"a tone or gap is {worst:.2f} ms off"
    assert abs(tone - 800) < 5, f"tone of {tone:.1f} Hz"
    assert same_as_the_sound_file(raw, cli, "SOS ahoj", ["--wpm", "15", "--tone", "800"]), \
        "the window played other samples than dorvexa-cli writes"
    # Ended by itself, it plays again.
    session.click(*session.at(centre(OUTPUT_BOX)))
    session.key("ctrl+p")
    wait_until(lambda: pulse.streams() == 1, "Ctrl+P to play again", 5)


def test_window_stop_and_exit(session, pulse, listener, cli):
    """Ctrl+P and Zastavit stop; Shift+Ctrl+P still only switches; ending the program stops the sound."""
    session.pointer_to(1, 1)
    session.type_text("paris paris paris")
    session.key("Return")
    session.click(*session.at(centre(OUTPUT_BOX)))
    # Instant presses, each a start or a stop: the odd count leaves it playing.
    session.key(*["ctrl+p"] * 21)
    wait_until(lambda: pulse.streams() == 1, "21 presses of Ctrl+P to leave it playing", 5)
    time.sleep(0.5)
    assert pulse.streams() == 1, "more than one playback, or none"
    session.key("ctrl+p")
    wait_until(lambda: pulse.streams() == 0, "Ctrl+P to stop it", 2)

    # Shift, Ctrl and P in turn switch twice, at the Ctrl and at the P: had
    # the shortcut taken the P, the direction would have switched once.
    encoding = direction_caption(session)
    session.key("shift+ctrl")
    wait_until(lambda: direction_caption(session) != encoding, "Shift+Ctrl to switch", 3)
    decoding = direction_caption(session)
    session.key("shift+ctrl+p")
    time.sleep(0.5)
    assert direction_caption(session) == decoding, "Shift+Ctrl+P did not switch twice"
    assert pulse.streams() == 0, "Shift+Ctrl+P started a playback"
    assert copy_box(session, OUTPUT_BOX).startswith(".--./"), "a key typed into the output box"

    context_menu(session, OUTPUT_BOX, *PLAY_ENTRY)
    wait_until(lambda: pulse.streams() == 1, "Přehrát to start the playback", 5)
    # While it plays, the same entry is "Zastavit".
    context_menu(session, OUTPUT_BOX, *PLAY_ENTRY)
    wait_until(lambda: pulse.streams() == 0, "Zastavit to stop the playback", 2)
    context_menu(session, INPUT_BOX, *PLAY_ENTRY)
    wait_until(lambda: pulse.streams() == 1, "Přehrát in the input box", 5)
    ended = exit_by_picture(session)
    wait_until(lambda: pulse.streams() == 0, "the sound to stop with the program", 2)
    print(f"the program ended {ended:.2f} s after the exit click, during playback")


# "Poslouchat" stands before "Přehrát" in the input box's menu.
LISTEN_ENTRY = ("Up", "Up", "Up", "Up", "Return")


def play(pulse, cli, text):
    """Plays text as Morse into the server's null output, whose monitor the window hears."""
    subprocess.run([cli, "sound", "--wpm", "25"], input=text.encode(), check=True, timeout=60,
                   env=dict(os.environ, PULSE_SERVER=pulse.server))


def expect_box(session, box, expected, seconds):
    seen = []
    try:
        wait_until(lambda: seen.append(copy_box(session, box)) or seen[-1] == expected,
                   f"the box to hold {expected!r}", seconds)
    except AssertionError as failure:
        raise AssertionError(f"{failure}; it holds {seen[-1] if seen else None!r}") from None


def test_window_hears_the_input(session, pulse, listener, cli):
    """Poslouchat types what the input hears at the caret, as text or as Morse by the direction;
    Přestat poslouchat ends it; ending the program while it listens exits at once."""
    session.pointer_to(1, 1)
    session.type_text("Slyšel jsem ")
    context_menu(session, INPUT_BOX, *LISTEN_ENTRY)
    wait_until(lambda: pulse.listeners() == 1, "the window to listen", 5)
    play(pulse, cli, "sos ahoj")
    expected = "Slyšel jsem sos ahoj"
    expect_box(session, INPUT_BOX, expected, 10)
    # The caret was left at the end by the copy; decoding, the codes themselves follow.
    encoding = direction_caption(session)
    session.key("shift+ctrl")
    wait_until(lambda: direction_caption(session) != encoding, "Shift+Ctrl to switch", 3)
    play(pulse, cli, "73")
    # After the word gap the listener heard, "/" of its own.
    expected += "/--.../...--/"
    expect_box(session, INPUT_BOX, expected, 10)
    context_menu(session, INPUT_BOX, *LISTEN_ENTRY)  # Přestat poslouchat
    wait_until(lambda: pulse.listeners() == 0, "Přestat poslouchat to end the listening", 3)
    play(pulse, cli, "e")
    time.sleep(1)
    heard = copy_box(session, INPUT_BOX)
    assert heard == expected, f"heard after the listening ended: {heard!r}"

    context_menu(session, INPUT_BOX, *LISTEN_ENTRY)
    wait_until(lambda: pulse.listeners() == 1, "the window to listen again", 5)
    ended = exit_by_picture(session)
    print(f"the program ended {ended:.2f} s after the exit click, listening")


TESTS = {
    "window_listen": test_window_listen,
    "window_stop_and_exit": test_window_stop_and_exit,
    "window_hears_the_input": test_window_hears_the_input,
}


def main():
    name, test, (program, listener, cli) = chosen_test(TESTS, "PROGRAM", "MORSE_LISTEN",
                                                       "DORVEXA_CLI")
    missing = [tool for tool in ("pulseaudio", "parec", "pactl") if shutil.which(tool) is None]
    if missing:
        skip("missing " + ", ".join(missing) + " (see scripts/setup.sh)")
    with PrivatePulse() as pulse:
        run_in_session(name, lambda session: test(session, pulse, listener, cli), program,
                       more_logs=pulse.log_text, env={"PULSE_SERVER": pulse.server})


if __name__ == "__main__":
    main()
