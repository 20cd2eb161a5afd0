#!/usr/bin/env python3
"""dorvexa-cli run as a user runs it: a subprocess with real files and pipes.

    cli_tests.py <test> <dorvexa-cli> <manual page> <completion script> <version> <sanitized>

Each test is one function below; exit status 0 passes, 77 skips, anything
else fails with a message.
"""

import os
import pathlib
import signal
import subprocess
import sys
import tempfile

from command_test import SKIP, expect, run_command, run_named_test
from peak_memory import run_measured

CLI, MANUAL_PAGE, COMPLETION, VERSION, SANITIZED = sys.argv[2:7]


def run(*args, input=b""):
    return run_command(CLI, *args, input=input)


def expect_run(args, status, stdout, stderr=b"", input=b""):
    got = run(*args, input=input)
    expect(got == (status, stdout, stderr),
           f"dorvexa-cli {' '.join(args)} on {input!r}:\n"
           f"  got      {got}\n  expected {(status, stdout, stderr)}")


EXAMPLES = [
    # direction, input, output
    ("encode", "Ahoj\n", ".-/..../---/.---/\n"),
    ("encode", "chata Chata", "----/.-/-/.-//-.-./..../.-/-/.-/"),
    ("encode", "Příliš žluťoučký kůň\r\núpěl ďábelské ódy.\n",
     ".--./.-./../.-../../...//--../.-../..-/-/---/..-/-.-./-.-/-.--//-.-/..-/-./\n"
     "..-/.--././.-..//-../.-/-..././.-../.../-.-/.//---/-../-.--/....../\n"),
    ("encode", "SOS!\n\n12:30, ano?", ".../---/.../--..-/\n\n.----/..---/---.../...--/-----/--..--//"
     ".-/-./---/..--../"),
    ("encode", "", ""),
    # A byte-order mark, as editors on Windows begin a file with.
    ("encode", "\ufeffAhoj\n", ".-/..../---/.---/\n"),
    ("decode", "\ufeff.-/", "a"),
    ("decode", ".-/..../---/.---/\n", "ahoj\n"),
    ("decode", "----/.-/-/.-//-.-./..../.-/-/.-/", "chata chata"),
    ("decode", ".-\r\n/-\n.-/", "\na\nk"),
    ("decode", "......./.-/-...", "a"),
]


def test_examples():
    with tempfile.TemporaryDirectory() as tmp:
        for direction, text, translated in EXAMPLES:
            path = pathlib.Path(tmp) / "input"
            path.write_bytes(text.encode())
            expected = translated.encode()
            expect_run([direction], 0, expected, input=text.encode())
            expect_run([direction, "-"], 0, expected, input=text.encode())
            expect_run([direction, str(path)], 0, expected)


def test_round_trip_through_a_pipe():
    text = "Večer šel domů, chtěl ticho.\nKočka: 3 myši!\n"
    encode = subprocess.Popen([CLI, "encode"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    decode = subprocess.Popen([CLI, "decode"], stdin=encode.stdout, stdout=subprocess.PIPE)
    encode.stdout.close()
    encode.stdin.write(text.encode())
    encode.stdin.close()
    back = decode.communicate(timeout=60)[0]
    expect((encode.wait(), decode.returncode) == (0, 0), "a pipe of the two commands failed")
    expect(back == b"vecer sel domu, chtel ticho.\nkocka: 3 mysi!\n", f"round trip gave {back!r}")


def test_stops_name_line_column_and_character():
    cases = [
        ("encode", "Ahoj\nsvěte#x", ".-/..../---/.---/\n.../...-/./-/./",
         'line 2, column 6: U+0023 "#" has no Morse code'),
        ("encode", "čaj [1]", "-.-./.-/.---//", 'line 1, column 5: U+005B "[" has no Morse code'),
        ("encode", "a\tb", ".-/", "line 1, column 2: U+0009 has no Morse code"),
        ("encode", "ab\rc", ".-/-.../",
         "line 1, column 3: U+000D (a carriage return without a line feed) has no Morse code"),
        ("encode", "ok 😀", "---/-.-//", 'line 1, column 4: U+1F600 "😀" has no Morse code'),
        ("decode", ".-/\n-.../\n.- -/", ".-/\n-.../\n".replace(".-/", "a").replace("-.../", "b"),
         'line 3, column 3: U+0020 " " is not Morse code'),
        ("decode", "----/Ahoj", "ch", 'line 1, column 6: U+0041 "A" is not Morse code'),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / "text.txt"
        for direction, text, translated, where in cases:
            expect_run([direction], 1, translated.encode(),
                       f"dorvexa-cli: stopped at {where}\n".encode(), input=text.encode())
            # With a file, the message names it first.
            path.write_bytes(text.encode())
            expect_run([direction, str(path)], 1, translated.encode(),
                       f"dorvexa-cli: {path}: stopped at {where}\n".encode())
            # Also when the file is given descriptor 0, standard input being closed.
            done = subprocess.run(["sh", "-c", '"$0" "$1" "$2" <&-', CLI, direction, str(path)],
                                  capture_output=True, timeout=60)
            expect(done.stderr == f"dorvexa-cli: {path}: stopped at {where}\n".encode(),
                   f"{direction} {path} <&-: {done.stderr!r}")


def test_invalid_utf8_stops_at_the_first_bad_byte():
    cases = [
        ("encode", b"Ahoj\nsv\xc4\x9bt\xe9 s", b".-/..../---/.---/\n.../...-/./-/",
         b"line 2, column 5: invalid UTF-8 at byte offset 10 (0xE9)"),
        ("encode", b"a\xc4", b".-/", b"line 1, column 2: invalid UTF-8 at byte offset 1 (0xC4)"),
        ("encode", b"a\xef\xbb\xbf", b".-/", b'line 1, column 2: U+FEFF has no Morse code'),
        ("decode", b".-/--\xc0\xaf/", b"a", b"line 1, column 6: invalid UTF-8 at byte offset 5 (0xC0)"),
    ]
    for direction, data, translated, where in cases:
        expect_run([direction], 1, translated, b"dorvexa-cli: stopped at " + where + b"\n",
                   input=data)


def test_missing_or_unreadable_file_writes_nothing():
    with tempfile.TemporaryDirectory() as tmp:
        missing = pathlib.Path(tmp) / "missing.txt"
        locked = pathlib.Path(tmp) / "locked.txt"
        locked.write_text("Ahoj")
        locked.chmod(0)
        cases = [(missing, "No such file or directory", "open"), (pathlib.Path(tmp), "Is a directory", "read")]
        if os.geteuid() != 0:  # root reads any file
            cases.append((locked, "Permission denied", "open"))
        for path, reason, what in cases:
            for direction in ("encode", "decode"):
                expect_run([direction, str(path)], 1, b"",
                           f"dorvexa-cli: cannot {what} {path}: {reason}\n".encode())


def test_usage_errors_exit_2_with_the_usage_line():
    cases = [
        ([], "a command is required: encode decode", "Usage: dorvexa-cli [OPTIONS] COMMAND"),
        (["frob"], "unknown command: frob", "Usage: dorvexa-cli [OPTIONS] COMMAND"),
        (["--bogus"], "unknown option: --bogus", "Usage: dorvexa-cli [OPTIONS] COMMAND"),
        (["encode", "a", "b"], "b", "Usage: dorvexa-cli encode [OPTIONS] [FILE]"),
        (["decode", "--bogus"], "--bogus", "Usage: dorvexa-cli decode [OPTIONS] [FILE]"),
    ]
    for args, message, usage in cases:
        status, out, err = run(*args, input=b"a")
        lines = err.decode().splitlines()
        expect(status == 2 and out == b"", f"{args}: status {status}, output {out!r}")
        expect(len(lines) == 3 and lines[0].startswith("dorvexa-cli: ") and message in lines[0]
               and lines[1] == usage and "--help" in lines[2],
               f"{args}: standard error is {err.decode()!r}")


def test_help_and_version():
    expect_run(["--version"], 0, f"dorvexa-cli {VERSION}\n".encode())
    for args in (["--help"], ["-h"]):
        status, out, err = run(*args)
        text = out.decode()
        expect(status == 0 and err == b"", f"{args}: status {status}, {err!r}")
        for needed in ("Usage: dorvexa-cli", "encode", "decode", "--version", "Examples:",
                       "dorvexa-cli encode < text.txt > text.morse", "Exit status"):
            expect(needed in text, f"{args} lacks {needed!r}:\n{text}")
    for direction in ("encode", "decode"):
        status, out, _ = run(direction, "--help")
        expect(status == 0 and f"Usage: dorvexa-cli {direction} [OPTIONS] [FILE]" in out.decode(),
               f"{direction} --help:\n{out.decode()}")


def test_translations_load_no_sound_library():
    """encode and decode need none of the libraries that sound and listen play and read with."""
    env = {**os.environ, "LD_TRACE_LOADED_OBJECTS": "1"}
    loaded = subprocess.run([CLI], env=env, capture_output=True, text=True, check=True).stdout
    for library in ("libsndfile", "libpulse", "libvorbis", "libFLAC", "libdbus"):
        expect(library not in loaded, f"dorvexa-cli loads {library}:\n{loaded}")


def test_sound_helper_beside_the_program():
    """sound and listen run in the helper found beside the real program, also through a link,
    and a program without its helper says so."""
    with tempfile.TemporaryDirectory() as tmp:
        link = pathlib.Path(tmp) / "dorvexa-cli"
        link.symlink_to(os.path.abspath(CLI))
        wav = pathlib.Path(tmp) / "e.wav"
        status, out, err = run_command(link, "sound", "--morse", "-o", str(wav), input=b"./")
        expect((status, out, err) == (0, b"", b"") and wav.stat().st_size > 44,
               f"sound through a link: {(status, out, err)}")
        alone = pathlib.Path(tmp) / "alone"
        alone.mkdir()
        copy = alone / "dorvexa-cli"
        copy.write_bytes(pathlib.Path(CLI).read_bytes())
        copy.chmod(0o755)
        helper = f"{alone}/../libexec/dorvexa/dorvexa-cli-sound"
        for args in (["sound", "--morse", "-o", str(wav)], ["listen", str(wav)]):
            status, out, err = run_command(copy, *args, input=b"./")
            expect((status, out, err.decode()) ==
                   (1, b"", f"dorvexa-cli: cannot run {helper}: No such file or directory\n"),
                   f"{args} without the helper: {(status, out, err)}")
        # The helper is only reached once the command line is right.
        status, _, err = run_command(copy, "sound", "--wpm", "x")
        expect(status == 2 and b"--wpm" in err, f"a usage error without the helper: {err!r}")


def test_write_errors_are_reported():
    with tempfile.TemporaryDirectory() as tmp:
        big = pathlib.Path(tmp) / "big.txt"
        big.write_bytes("Ahoj světe, chata.\n".encode() * 100_000)
        # A full disk: a message and status 1, never silence.
        with open("/dev/full", "wb") as full:
            done = subprocess.run([CLI, "encode", str(big)], stdout=full, capture_output=False,
                                  stderr=subprocess.PIPE, timeout=60)
        expect(done.returncode == 1 and
               done.stderr == b"dorvexa-cli: cannot write to standard output: No space left on device\n",
               f"/dev/full: status {done.returncode}, {done.stderr!r}")
        # Standard output closed.
        done = subprocess.run(["sh", "-c", '"$0" encode "$1" >&-', CLI, str(big)],
                              capture_output=True, timeout=60)
        expect(done.returncode == 1 and b"cannot write to standard output: Bad file descriptor"
               in done.stderr, f"closed output: status {done.returncode}, {done.stderr!r}")
        # A reader that goes away: SIGPIPE as usual, or with SIGPIPE ignored a
        # message and status 1.
        for ignored in (False, True):
            child = subprocess.Popen(
                [CLI, "encode", str(big)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                preexec_fn=(lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignored else None)
            child.stdout.read(10)
            child.stdout.close()
            err = child.stderr.read()
            status = child.wait(timeout=60)
            if ignored:
                expect(status == 1 and b"cannot write to standard output: Broken pipe" in err,
                       f"closed pipe, SIGPIPE ignored: status {status}, {err!r}")
            else:
                expect(status == -signal.SIGPIPE and err == b"",
                       f"closed pipe: status {status}, {err!r}")


def expect_repeats(path, unit, times):
    expect(path.stat().st_size == len(unit) * times,
           f"{path.name} has {path.stat().st_size} bytes, expected {len(unit) * times}")
    chunk = unit * (1 << 20 // len(unit) + 1)
    with open(path, "rb") as f:
        while data := f.read(len(chunk)):
            expect(data == chunk[:len(data)], f"{path.name} differs from the expected translation")


def test_hundred_megabytes_in_bounded_memory():
    if SANITIZED == "ON":
        print("SKIP: memory is measured without the sanitizers")
        return SKIP
    paragraph = ("Příliš žluťoučký kůň úpěl ďábelské ódy. Chata u řeky, večer 20 lidí!\n"
                 "Ob\u010das cht\u011bl ticho; m\u011bsto sp\u00ed?\r\n").encode()
    times = 100_000_000 // len(paragraph) // 1000 * 1000
    morse = run("encode", input=paragraph)[1]
    back = run("decode", input=morse)[1]
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        with open(tmp / "prose.txt", "wb") as f:
            for _ in range(times // 1000):
                f.write(paragraph * 1000)
        for args, source, unit in ((["encode"], "prose.txt", morse), (["decode"], "prose.morse", back)):
            status, _, peak = run_measured([CLI, *args], tmp / source, tmp / "out")
            expect(status == 0, f"{args[0]} of {source} exited {status}")
            expect(0 < peak < 32 * 1024, f"{args[0]} of {source} peaked at {peak} KiB")
            expect_repeats(tmp / "out", unit, times)
            print(f"{args[0]}: {(tmp / source).stat().st_size} bytes, peak {peak} KiB")
            (tmp / "out").replace(tmp / "prose.morse")


def test_manual_page():
    done = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", MANUAL_PAGE],
                          capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
    expect(done.returncode == 0 and done.stderr == "", f"man --warnings:\n{done.stderr}")
    page = done.stdout
    for needed in ("dorvexa-cli encode", "dorvexa-cli decode", "dorvexa-cli sound",
                   "dorvexa-cli listen", "--verbose", "--help",
                   "--version", "--farnsworth", "EXIT STATUS", "EXAMPLES", f"dorvexa-cli {VERSION}",
                   "byte offset"):
        expect(needed in page, f"the manual page lacks {needed!r}")


def test_bash_completion():
    cases = [("dorvexa-cli en", "encode"),
             ("dorvexa-cli ''", "encode decode sound listen --help --version"),
             ("dorvexa-cli --v", "--version"), ("dorvexa-cli decode --", "--help"),
             ("dorvexa-cli sound --", "--wpm --farnsworth --tone --morse --output --help"),
             ("dorvexa-cli sound --wpm ''", ""),
             ("dorvexa-cli listen --", "--morse --tone --wpm --verbose --help"),
             ("dorvexa-cli listen --tone ''", "")]
    for line, expected in cases:
        script = (f'source "{COMPLETION}"; COMP_WORDS=({line}); COMP_CWORD=$((${{#COMP_WORDS[@]}} - 1)); '
                  f'_dorvexa_cli; echo "${{COMPREPLY[*]}}"')
        done = subprocess.run(["bash", "--norc", "-c", script], capture_output=True, text=True)
        expect(done.stdout.strip() == expected, f"{line!r} completes to {done.stdout.strip()!r}")


def main():
    run_named_test(globals(), "DORVEXA_CLI", "MANUAL_PAGE", "COMPLETION", "VERSION", "SANITIZED")


if __name__ == "__main__":
    main()
