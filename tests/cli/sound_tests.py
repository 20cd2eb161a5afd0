#!/usr/bin/env python3
"""dorvexa-cli sound as a user runs it, heard back as Morse.

    sound_tests.py TEST DORVEXA_CLI MORSE_LISTEN

Sound files are read back through libsndfile by MORSE_LISTEN; playing goes to
a private PulseAudio server whose null output parec records. Exit status 0
passes, 77 skips, anything else fails with a message.
"""

import os
import pathlib
import shutil
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from command_test import SKIP, expect, run_command, run_named_test  # noqa: E402
from morse_listen import listen as listen_with  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

CLI, LISTEN = sys.argv[2:4]

TEXT = "Ahoj, chato! SOS 73\nKůň?"


def run(*args, input=b"", env=None):
    return run_command(CLI, *args, input=input, env=env)


def encoded(text):
    status, morse, _ = run("encode", input=text.encode())
    expect(status == 0, f"encode of {text!r} failed")
    return morse.decode()


def listen(source, wpm, farnsworth=0, raw=None):
    return listen_with(LISTEN, source, wpm, farnsworth, raw)


def as_heard(morse):
    """Morse text as a listener hears it back: a line break is a word gap."""
    return morse.replace("/\n", "//").replace("\n", "//").rstrip("/") + "/"


def test_writes_sound_files():
    expected = as_heard(encoded(TEXT))
    with tempfile.TemporaryDirectory() as folder:
        text = pathlib.Path(folder) / "text.txt"
        text.write_text(TEXT)
        for name, options, wpm, farnsworth, tone in [
            ("lesson.wav", [], 20, 0, 600),
            ("lesson.flac", ["--wpm", "18", "--farnsworth", "7", "--tone", "450"], 18, 7, 450),
            ("LESSON.OGG", ["--wpm", "30", "--tone", "900.5"], 30, 0, 900.5),
        ]:
            path = str(pathlib.Path(folder) / name)
            # From standard input and from a file alike.
            for source in ([], [str(text)]):
                status, out, err = run("sound", *options, "-o", path, *source,
                                       input=TEXT.encode() if not source else b"")
                expect((status, out, err) == (0, b"", b""), f"{name}: {(status, out, err)}")
                heard, worst, hz = listen(path, wpm, farnsworth)
                print(f"{name} {' '.join(options)}: heard {heard!r}, worst {worst:.2f} ms, "
                      f"tone {hz:.1f} Hz")
                expect(heard == expected, f"{name}: heard {heard!r}, encoded {expected!r}")
                expect(worst < 2, f"{name}: a tone or gap is {worst:.2f} ms off")
                expect(abs(hz - tone) < 5, f"{name}: tone of {hz:.1f} Hz")
        with wave.open(str(pathlib.Path(folder) / "lesson.wav")) as sound:
            expect((sound.getnchannels(), sound.getsampwidth(), sound.getframerate()) ==
                   (1, 2, 48000), "the WAV file is not 16-bit mono at 48 kHz")


def test_morse_as_it_stands():
    with tempfile.TemporaryDirectory() as folder:
        path = str(pathlib.Path(folder) / "m.wav")
        # What is not Morse is skipped; line breaks are word gaps.
        status, _, err = run("sound", "--morse", "-o", path, input=b"-.-./ x\r\n.-/\xc5\xa1//")
        expect((status, err) == (0, b""), f"--morse: {status} {err!r}")
        heard, _, _ = listen(path, 20)
        expect(heard == "-.-.//.-/", f"--morse heard {heard!r}")
        # Without --morse the same text is encoded: "-" and "." have codes.
        status, _, _ = run("sound", "-o", path, input=b"-.")
        heard, _, _ = listen(path, 20)
        expect((status, heard) == (0, "-....-/....../"), f"plain '-.' heard {heard!r}")


def test_stops_like_encode():
    with tempfile.TemporaryDirectory() as folder:
        path = str(pathlib.Path(folder) / "stop.wav")
        status, out, err = run("sound", "-o", path, input="ab\ncd#e".encode())
        expect(status == 1, f"status {status}")
        expect(err == b'dorvexa-cli: stopped at line 2, column 3: U+0023 "#" has no Morse code\n',
               f"stderr {err!r}")
        heard, _, _ = listen(path, 20)
        expect(heard == as_heard(encoded("ab\ncd")), f"heard {heard!r}")


def test_usage_errors_exit_2():
    with tempfile.TemporaryDirectory() as folder:
        target = str(pathlib.Path(folder) / "x.wav")
        for arguments, message in [
            (["--wpm", "0"], "--wpm: the speed must be from 1 to 100 words per minute"),
            (["--wpm", "101"], "--wpm: the speed must be from 1 to 100"),
            (["--wpm", "fast"], "--wpm"),
            (["--farnsworth", "25"], "--farnsworth: the Farnsworth speed must be from 1 up to the"
                                     " character speed, 20 words per minute"),
            (["--tone", "8001"], "--tone: the tone must be from 100 to 8000 Hz"),
            (["--tone", "1e-300"], "--tone: the tone must be from 100 to 8000 Hz"),
            (["--tone", "99.9"], "--tone: the tone must be from 100 to 8000 Hz"),
            (["--tone", "nan"], "--tone"),
            (["-o", str(pathlib.Path(folder) / "x.mp3")], "the sound file must end in .wav, .flac"
                                                          " or .ogg"),
            (["--loud"], "--loud"),
            (["a", "b"], "b"),
        ]:
            output = [] if "-o" in arguments else ["-o", target]
            status, out, err = run("sound", *output, *arguments, input=b"e")
            text = err.decode()
            expect(status == 2 and out == b"", f"{arguments}: status {status}, output {out!r}")
            expect(message in text, f"{arguments}: {text!r} lacks {message!r}")
            expect("Usage: dorvexa-cli sound" in text, f"{arguments}: no usage line in {text!r}")
            expect(not os.listdir(folder), f"{arguments}: a file was written")


def test_file_errors():
    status, _, err = run("sound", "-o", "/nonexistent/folder/x.wav", input=b"e")
    expect(status == 1 and err.startswith(b"dorvexa-cli: cannot write /nonexistent/folder/x.wav: "),
           f"unwritable file: {status} {err!r}")
    status, _, err = run("sound", "-o", "/tmp/x.wav", "/nonexistent/text.txt")
    expect(status == 1 and err.startswith(b"dorvexa-cli: cannot open /nonexistent/text.txt"),
           f"missing input: {status} {err!r}")
    # A full disk is told in the system's words for every format.
    with tempfile.TemporaryDirectory() as folder:
        for name in ("full.wav", "full.flac", "full.ogg"):
            path = pathlib.Path(folder) / name
            path.symlink_to("/dev/full")
            status, out, err = run("sound", "-o", str(path), input=TEXT.encode() * 20)
            expect((status, out, err) ==
                   (1, b"", f"dorvexa-cli: cannot write {path}: No space left on device\n".encode()),
                   f"{name} on a full disk: {(status, out, err)}")


def test_plays_on_the_default_output():
    if any(shutil.which(tool) is None for tool in ("pulseaudio", "parec", "pactl")):
        sys.exit(SKIP)
    text = "Večer, 73!"
    expected = as_heard(encoded(text))
    with PrivatePulse() as pulse:
        pulse.start_recording()
        env = dict(os.environ, PULSE_SERVER=pulse.server)
        started = time.monotonic()
        status, out, err = run("sound", "--wpm", "30", "--tone", "700", input=text.encode(),
                               env=env)
        took = time.monotonic() - started
        expect((status, out, err) == (0, b"", b""), f"played: {(status, out, err)}")
        expect(pulse.streams() == 0, "the stream is still there after the command ended")
        raw = pulse.stop_recording()
    heard, worst, hz = listen("-", 30, raw=raw)
    print(f"played {expected!r}, heard {heard!r}, worst {worst:.2f} ms, tone {hz:.1f} Hz, "
          f"the command took {took:.2f} s")
    expect(heard == expected, f"heard {heard!r}, encoded {expected!r}")
    expect(worst < 3, f"a tone or gap is {worst:.2f} ms off")
    expect(abs(hz - 700) < 5, f"tone of {hz:.1f} Hz")


def test_no_sound_output():
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(folder, "nothing"),
                   XDG_RUNTIME_DIR=folder, HOME=folder)
        status, out, err = run("sound", input=b"e", env=env)
        expect(status == 1 and err.startswith(b"dorvexa-cli: cannot play on the sound output: "),
               f"no output: {status} {err!r}")


def main():
    run_named_test(globals(), "DORVEXA_CLI", "MORSE_LISTEN")


if __name__ == "__main__":
    main()
