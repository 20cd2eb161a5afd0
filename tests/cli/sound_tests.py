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
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from command_test import SKIP, expect, run_command, run_named_test  # noqa: E402
from peak_memory import peak_kib, run_measured  # noqa: E402
from morse_listen import listen as listen_with  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

CLI, LISTEN, SANITIZE = sys.argv[2:5]
SANITIZED = SANITIZE == "ON"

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
            # A device written to is no file of the command's own to remove.
            expect(path.is_symlink() and os.path.exists("/dev/full"), f"{name}: the device is gone")


def test_full_disk_leaves_no_file():
    """A sound file that a full disk cuts short is removed, whether made or emptied; what was
    written in full and the folder's other files stay."""
    with tempfile.TemporaryDirectory() as folder:
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", folder],
                          capture_output=True).returncode != 0:
            return SKIP
        try:
            disk = pathlib.Path(folder)
            (disk / "notes.txt").write_text("Ahoj\n")
            (disk / "old.ogg").write_bytes(b"an older sound")
            expect(run("sound", "-o", str(disk / "short.wav"), input=b"e")[0] == 0, "short.wav")
            for name in ("long.wav", "long.flac", "old.ogg"):
                path = disk / name
                status, out, err = run("sound", "-o", str(path), input=TEXT.encode() * 100)
                expect((status, out, err) == (1, b"", f"dorvexa-cli: cannot write {path}: "
                                                      "No space left on device\n".encode()),
                       f"{name}: {(status, out, err)}")
            left = sorted(os.listdir(folder))
            expect(left == ["notes.txt", "short.wav"], f"left on the full disk: {left}")
            expect(listen(str(disk / "short.wav"), 20)[0] == "./", "short.wav is no longer whole")
        finally:
            subprocess.run(["umount", folder], check=True)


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
        # Told before the input is read: an input that has not ended waits for nothing.
        child = subprocess.Popen([CLI, "sound"], stdin=subprocess.PIPE, stderr=subprocess.PIPE,
                                 env=env)
        try:
            status = child.wait(timeout=10)
        except subprocess.TimeoutExpired:
            child.kill()
            status = child.wait()
        err = child.stderr.read()
        child.stdin.close()
        expect(status == 1 and err.startswith(b"dorvexa-cli: cannot play on the sound output: "),
               f"no output, input open: {status} {err!r}")


def samples_of(path):
    with wave.open(str(path)) as sound:
        return sound.readframes(sound.getnframes())


def test_streams_the_input():
    """A text is read as it is sounded, in blocks: its sound is the same wherever a block ends,
    memory stays small on input of any length, and an endless input is sounded at once."""
    block = 128 * 1024
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        # A block ends at every place around a two-byte letter, the digraph and a code split
        # across blocks; the spaces before them add nothing, as they are one word gap.
        for options, head, tail in ((["--wpm", "40"], "a", " \u010dchb"),
                                    (["--morse", "--wpm", "40"], ".-", "//-.-./----/-.../")):
            short = folder / "short.wav"
            expect(run("sound", *options, "-o", str(short), input=(head + tail).encode())[0] == 0,
                   f"{options}: the short text failed")
            filler = "x" if "--morse" in options else " "
            for shift in range(-3, 3):
                padding = filler * (block + shift - len(head.encode()) - 1)
                # A file, which is read a whole block at a time, as a pipe may not be.
                text = folder / "text"
                text.write_bytes((head + padding + tail).encode())
                long = folder / "long.wav"
                status, _, err = run("sound", *options, "-o", str(long), str(text))
                expect((status, err) == (0, b""), f"{options} {shift}: {status} {err!r}")
                expect(samples_of(long) == samples_of(short),
                       f"{options}: a block ending {shift} bytes from the tail changes the sound")
        if SANITIZED:
            print("SKIP: memory is measured without the sanitizers")
            return
        paragraph = ("Příliš žluťoučký kůň úpěl ďábelské ódy. Chata u řeky, večer 20 lidí!\n"
                     "Ob\u010das cht\u011bl ticho; m\u011bsto sp\u00ed?\r\n").encode()
        with open(folder / "prose.txt", "wb") as f:
            for _ in range(100_000_000 // len(paragraph) // 1000):
                f.write(paragraph * 1000)
        (folder / "null.wav").symlink_to("/dev/null")
        with open(folder / "zero.morse", "wb") as f:
            f.write(bytes(100_000_000))
        for options, source in ((["--wpm", "100"], "prose.txt"), (["--morse"], "zero.morse")):
            command = [CLI, "sound", *options, "-o", str(folder / "null.wav")]
            _, took, peak = run_measured(command, folder / source, folder / "out", seconds=5)
            print(f"sound {' '.join(options)} < {source} ({(folder / source).stat().st_size} "
                  f"bytes): peak {peak} KiB in {took:.1f} s")
            expect(0 < peak < 32 * 1024, f"sound {' '.join(options)} < {source} peaked at {peak} KiB")
        # Endless input: samples come at once, in bounded memory.
        out = folder / "endless.ogg"
        yes = subprocess.Popen(["yes", "Ahoj"], stdout=subprocess.PIPE)
        child = subprocess.Popen([CLI, "sound", "-o", str(out)], stdin=yes.stdout)
        yes.stdout.close()
        peak = 0
        started = time.monotonic()
        while time.monotonic() - started < 4 and child.poll() is None:
            peak = max(peak, peak_kib(child.pid) or 0)
            time.sleep(0.01)
        child.terminate()
        child.wait()
        yes.wait()
        size = out.stat().st_size if out.exists() else 0
        print(f"yes Ahoj | sound -o endless.ogg: {size} bytes in 4 s, peak {peak} KiB")
        expect(size > 10_000, f"an endless input wrote {size} bytes in 4 s")
        expect(0 < peak < 32 * 1024, f"an endless input peaked at {peak} KiB")


def test_plays_an_endless_input_at_once():
    if any(shutil.which(tool) is None for tool in ("pulseaudio", "parec", "pactl")):
        sys.exit(SKIP)
    with PrivatePulse() as pulse:
        env = dict(os.environ, PULSE_SERVER=pulse.server)
        yes = subprocess.Popen(["yes", "Ahoj"], stdout=subprocess.PIPE)
        child = subprocess.Popen([CLI, "sound", "--wpm", "30"], stdin=yes.stdout, env=env)
        yes.stdout.close()
        try:
            deadline = time.monotonic() + 5
            while pulse.streams() == 0:
                expect(time.monotonic() < deadline and child.poll() is None,
                       "an endless input is not played within 5 s")
                time.sleep(0.05)
            pulse.start_recording()
            time.sleep(2)
            raw = pulse.stop_recording()
        finally:
            child.terminate()
            child.wait()
            yes.wait()
    heard, _, _ = listen("-", 30, raw=raw)
    print(f"yes Ahoj | sound: heard {heard!r}")
    expect(".-/..../---/.---" in heard, f"heard {heard!r}")


def main():
    run_named_test(globals(), "DORVEXA_CLI", "MORSE_LISTEN", "SANITIZED")


if __name__ == "__main__":
    main()
