#!/usr/bin/env python3
"""dorvexa-cli listen as a user runs it, on the sound command's own Morse.

    listen_tests.py TEST DORVEXA_CLI REMIX_SOUND

The sound files are written by `dorvexa-cli sound -o` and, for other rates,
channel counts and formats, written again by REMIX_SOUND; the default input is
a private PulseAudio server's null output, which `dorvexa-cli sound` plays
into. Exit status 0 passes, 77 skips, anything else fails with a message.
"""

import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from command_test import SKIP, expect, run_command, run_named_test  # noqa: E402
from private_pulse import PrivatePulse  # noqa: E402

CLI, REMIX = sys.argv[2:4]

# "chato" holds the digraph, "." sends as "......", "ů" and "ň" as u and n.
TEXT = "Ahoj, chato! SOS 73.\nKůň?"
HEARD = "ahoj, chato! sos 73. kun?\n"


def run(*args, input=b"", env=None):
    return run_command(CLI, *args, input=input, env=env)


def sound_file(folder, name, text, *options):
    path = str(pathlib.Path(folder) / name)
    status, _, err = run("sound", *options, "-o", path, input=text.encode())
    expect(status == 0, f"sound -o {name}: {err!r}")
    return path


def remixed(source, name, rate, channels):
    path = str(pathlib.Path(source).with_name(name))
    subprocess.run([REMIX, source, path, str(rate), str(channels)], check=True, timeout=60)
    return path


def test_hears_files_of_each_format():
    with tempfile.TemporaryDirectory() as folder:
        wav = sound_file(folder, "lesson.wav", TEXT)
        files = [wav, sound_file(folder, "lesson.flac", TEXT), sound_file(folder, "lesson.ogg", TEXT)]
        # Stereo files carry the sound in the second channel alone.
        for rate in (8000, 48000, 192000):
            for channels in (1, 2):
                for extension in ("wav", "flac", "ogg"):
                    if extension == "ogg" and rate == 192000:
                        continue  # Vorbis does not go above 96 kHz
                    files.append(remixed(wav, f"{rate}-{channels}.{extension}", rate, channels))
        for path in files:
            status, out, err = run("listen", path)
            expect((status, out.decode(), err) == (0, HEARD, b""),
                   f"{os.path.basename(path)}: {(status, out, err)}")


def test_codes_through_the_engines_table():
    """Codes no row holds give nothing; --morse writes every code heard, as encode writes it."""
    with tempfile.TemporaryDirectory() as folder:
        unknown = sound_file(folder, "unknown.flac", "......../.-//........//-.../", "--morse")
        text = sound_file(folder, "text.wav", TEXT)
        for path, options, heard in [
            (unknown, [], "a b\n"),
            (unknown, ["--morse"], "......../.-//........//-.../\n"),
            (text, ["--morse"], run("encode", input=TEXT.encode())[1].decode()
             .replace("\n", "/") + "\n"),
        ]:
            status, out, err = run("listen", *options, path)
            expect((status, out.decode(), err) == (0, heard, b""),
                   f"{os.path.basename(path)} {options}: {(status, out, err)}")
        # The Morse heard decodes to the text heard.
        _, morse, _ = run("listen", "--morse", text)
        _, decoded, _ = run("decode", input=morse)
        expect(decoded.decode() == HEARD, f"decode of the Morse heard: {decoded!r}")


def test_hints_and_verbose():
    """Right hints change nothing on a clean signal; --verbose tells tone and speed."""
    with tempfile.TemporaryDirectory() as folder:
        path = sound_file(folder, "fast.wav", TEXT, "--wpm", "30", "--tone", "800")
        status, out, err = run("listen", "--tone", "800", "--wpm", "30", path)
        expect((status, out.decode(), err) == (0, HEARD, b""), f"hints: {(status, out, err)}")
        status, out, err = run("listen", "--verbose", path)
        expect((status, out.decode()) == (0, HEARD), f"--verbose: {(status, out)}")
        told = re.findall(r"^dorvexa-cli: at (\d+\.\d\d) s: tone (\d+) Hz, (\d+\.\d) WPM$",
                          err.decode(), re.MULTILINE)
        expect(told and len(told) == len(err.decode().splitlines()), f"--verbose told {err!r}")
        expect(told[0][0] == "0.00", f"the first report is at {told[0][0]} s")
        for at, tone, wpm in told:
            expect(abs(float(wpm) - 30) < 3, f"at {at} s: {wpm} WPM, sent at 30")
            expect(abs(float(tone) - 800) < 20, f"at {at} s: {tone} Hz, sent at 800")


def test_wrong_hints_are_only_hints():
    """A tone or speed hint far from the signal's is left for what is heard."""
    with tempfile.TemporaryDirectory() as folder:
        path = sound_file(folder, "fast.wav", TEXT, "--wpm", "30", "--tone", "800")
        for hints in (["--tone", "500"], ["--tone", "1200"], ["--wpm", "15"], ["--wpm", "60"],
                      ["--tone", "500", "--wpm", "15"]):
            status, out, err = run("listen", *hints, path)
            expect((status, out.decode(), err) == (0, HEARD, b""), f"{hints}: {(status, out, err)}")


def test_file_errors():
    with tempfile.TemporaryDirectory() as folder:
        notes = pathlib.Path(folder) / "notes.txt"
        notes.write_text("Ahoj\n")
        empty = pathlib.Path(folder) / "empty.wav"
        empty.write_bytes(b"")
        slow = remixed(sound_file(folder, "e.wav", "e"), "slow.wav", 4000, 1)
        for path, message in [
            (str(pathlib.Path(folder) / "missing.wav"),
             "cannot open {}: No such file or directory"),
            (str(notes), "{} is not a sound file that can be read (format not recognised)"),
            (str(empty), "{} is not a sound file that can be read ("),
            (folder, "cannot read {}: Is a directory"),
            (slow, "{}: its sample rate, 4000 Hz, is not from 8000 to 192000 Hz"),
        ]:
            status, out, err = run("listen", path)
            text = err.decode()
            expect(status == 1 and out == b"", f"{path}: status {status}, output {out!r}")
            expect(text.startswith("dorvexa-cli: " + message.format(path)) and
                   len(text.splitlines()) == 1, f"{path}: {text!r}")
        # The end of a sound file is a clean end: a file of silence is one line feed.
        silence = sound_file(folder, "silence.wav", "", "--morse")
        expect(run("listen", silence) == (0, b"\n", b""), "a file of nothing heard")


def test_reads_standard_input():
    """"-" is standard input, redirected from a file or through a pipe; a format that libsndfile
    reads only from a file is told so through a pipe."""
    with tempfile.TemporaryDirectory() as folder:
        wav = sound_file(folder, "lesson.wav", TEXT)
        flac = sound_file(folder, "lesson.flac", TEXT)
        ogg = sound_file(folder, "lesson.ogg", TEXT)
        au = remixed(wav, "lesson.au", 48000, 1)
        for path, through_pipe in [(wav, True), (ogg, True), (au, True), (flac, False)]:
            with open(path, "rb") as file:
                done = subprocess.run([CLI, "listen", "-"], stdin=file, capture_output=True,
                                      timeout=60)
            expect((done.returncode, done.stdout.decode(), done.stderr) == (0, HEARD, b""),
                   f"{os.path.basename(path)} on standard input: {done}")
            status, out, err = run("listen", "-", input=pathlib.Path(path).read_bytes())
            expected = (0, HEARD) if through_pipe else (1, "")
            expect((status, out.decode()) == expected and (err == b"") == through_pipe,
                   f"{os.path.basename(path)} through a pipe: {(status, out, err)}")
        _, _, err = run("listen", "-", input=pathlib.Path(flac).read_bytes())
        expect(err.startswith(b"dorvexa-cli: standard input is not a sound file that can be read"
                              b" through a pipe (") and len(err.splitlines()) == 1,
               f"FLAC through a pipe: {err!r}")


def test_file_ends_like_the_input():
    """A file cut short is heard up to its cut, quietly; output that is closed ends quietly."""
    with tempfile.TemporaryDirectory() as folder:
        wav = pathlib.Path(sound_file(folder, "lesson.wav", TEXT))
        cut = pathlib.Path(folder) / "cut.wav"
        cut.write_bytes(wav.read_bytes()[:wav.stat().st_size // 2])
        status, out, err = run("listen", str(cut))
        expect((status, err) == (0, b"") and out.endswith(b"\n") and
               HEARD.startswith(out.decode()[:-2]) and len(out) > 8, f"cut: {(status, out, err)}")
        process = subprocess.Popen([CLI, "listen", str(wav)], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        process.stdout.read(1)
        process.stdout.close()
        err = process.stderr.read()
        process.wait(timeout=10)
        expect(err == b"" and process.returncode in (0, -signal.SIGPIPE),
               f"closed output: {process.returncode} {err!r}")


def test_a_stop_ends_a_file_cleanly():
    """Ctrl+C or a termination request while a file is read ends listening as its end does; an
    interrupt that was ignored when listen started stays ignored."""
    with tempfile.TemporaryDirectory() as folder:
        wav = pathlib.Path(sound_file(folder, "lesson.wav", TEXT)).read_bytes()
        fifo = os.path.join(folder, "slow.wav")
        os.mkfifo(fifo)
        for stop, ignored in [(signal.SIGINT, False), (signal.SIGTERM, False),
                              (signal.SIGINT, True)]:
            handling = signal.SIG_IGN if ignored else signal.SIG_DFL
            process = subprocess.Popen([CLI, "listen", fifo], stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE,
                                       preexec_fn=lambda: signal.signal(signal.SIGINT, handling))
            with open(fifo, "wb") as writer:
                # The first half, and the file held open: listen waits for the rest.
                writer.write(wav[:len(wav) // 2])
                writer.flush()
                shown = read_until(process.stdout, b"ahoj,", 10)
                process.send_signal(stop)
                if ignored:
                    time.sleep(0.5)
                    expect(process.poll() is None, f"an ignored {stop} ended listen")
                    process.send_signal(signal.SIGTERM)
                try:
                    out, err = process.communicate(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    raise AssertionError(f"{stop}: listen went on after the stop")
            out = shown + out
            expect((process.returncode, err) == (0, b"") and out.startswith(b"ahoj,") and
                   out.endswith(b"\n") and out.count(b"\n") == 1 and
                   HEARD.startswith(out.decode()[:-2]), f"{stop}: {(process.returncode, out, err)}")
        # Before the header is read, a stop leaves nothing heard.
        process = subprocess.Popen([CLI, "listen", "-"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        time.sleep(0.5)
        process.send_signal(signal.SIGTERM)
        out, err = process.communicate(timeout=5)
        expect((process.returncode, out, err) == (0, b"\n", b""),
               f"a stop before the header: {(process.returncode, out, err)}")


def test_usage_errors_exit_2():
    with tempfile.TemporaryDirectory() as folder:
        wav = sound_file(folder, "e.wav", "e")
        narrow = remixed(wav, "narrow.wav", 8000, 1)
        for arguments, message in [
            (["--tone", "99", wav], "--tone: the tone must be from 100 to 4000 Hz"),
            (["--tone", "4001", wav], "--tone: the tone must be from 100 to 4000 Hz"),
            (["--tone", "4000", narrow], "--tone: the tone must be below half the sample rate,"
                                         " 4000 Hz"),
            (["--tone", "0", wav], "--tone: the tone must be from 100 to 4000 Hz"),
            (["--wpm", "0.5", wav], "--wpm: the speed must be from 1 to 100 words per minute"),
            (["--wpm", "0", wav], "--wpm: the speed must be from 1 to 100 words per minute"),
            (["--wpm", "nan", wav], "--wpm: the speed must be from 1 to 100 words per minute"),
            (["--wpm", "101", wav], "--wpm: the speed must be from 1 to 100"),
            (["--wpm", "fast", wav], "--wpm"),
            (["--loud", wav], "--loud"),
            ([wav, wav], wav),
        ]:
            status, out, err = run("listen", *arguments)
            text = err.decode()
            expect(status == 2 and out == b"", f"{arguments}: status {status}, output {out!r}")
            expect(message in text, f"{arguments}: {text!r} lacks {message!r}")
            expect("Usage: dorvexa-cli listen" in text, f"{arguments}: no usage line in {text!r}")


def listening(pulse, *options):
    """Starts listen on the private server's default input, with no standard input."""
    # Ctrl+C as a terminal sends it, even where the tests run with interrupts ignored.
    process = subprocess.Popen([CLI, "listen", *options], stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=dict(os.environ, PULSE_SERVER=pulse.server),
                               preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    deadline = time.monotonic() + 10
    while pulse.listeners() == 0:
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            raise AssertionError(f"listen did not start: {process.communicate()}")
        time.sleep(0.05)
    return process


def read_until(stream, wanted, seconds):
    """Reads a pipe until it holds `wanted` or the time is up; gives what it read."""
    os.set_blocking(stream.fileno(), False)
    read = b""
    deadline = time.monotonic() + seconds
    while wanted not in read and time.monotonic() < deadline:
        read += stream.read() or b""
        time.sleep(0.05)
    return read


def test_hears_the_default_input():
    """Live: each word shows while listening goes on; Ctrl+C or a termination request ends it
    cleanly, a lost server with a message, each after writing what was heard."""
    if any(shutil.which(tool) is None for tool in ("pulseaudio", "pactl")):
        return SKIP
    for stop, options, shown_first, expected in [
        (signal.SIGINT, ["--wpm", "25"], b"paris sos", (0, "paris sos e\n", b"")),
        (signal.SIGTERM, ["--morse"], b".../---/.../",
         (0, ".--./.-/.-./../...//.../---/...//./\n", b"")),
        (None, [], b"paris sos",
         (1, "paris sos e\n", b"dorvexa-cli: the sound input failed: Connection terminated\n")),
    ]:
        with PrivatePulse() as pulse:
            process = listening(pulse, *options)
            status, _, err = run("sound", "--wpm", "25", input=b"paris sos e",
                                 env=dict(os.environ, PULSE_SERVER=pulse.server))
            expect(status == 0, f"sound: {err!r}")
            # The words decided before the end show at once.
            shown = read_until(process.stdout, shown_first, 3)
            if stop is None:
                pulse.stop()
            else:
                process.send_signal(stop)
            out, err = process.communicate(timeout=10)
            out = shown + out
            expect(shown_first in shown, f"ended by {stop}: only {shown!r} shown while listening")
            expect((process.returncode, out.decode(), err) == expected,
                   f"ended by {stop}: {(process.returncode, out, err)}")


def test_no_sound_input():
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, PULSE_SERVER="unix:" + os.path.join(folder, "nothing"),
                   XDG_RUNTIME_DIR=folder, HOME=folder)
        status, out, err = run("listen", env=env)
        expect((status, out) == (1, b"") and
               err == b"dorvexa-cli: cannot listen on the sound input: Connection refused\n",
               f"no input: {status} {out!r} {err!r}")


def main():
    run_named_test(globals(), "DORVEXA_CLI", "REMIX_SOUND")


if __name__ == "__main__":
    main()
