#!/usr/bin/env python3
"""dorvexa-cli's speed and memory against the engine in memory and BSD morse.

    cli_bench.py <dorvexa-cli> <prose_file> <engine_speed> <work dir> [sizes in MB...]

Makes Czech prose files (10 MB, 100 MB and 1 GB unless sizes are given) and
their Morse with dorvexa-cli, then times each command from a warm file to
/dev/null: dorvexa-cli encode and decode, the engine's own translators on the
whole text in memory (100 MB and less), and BSD morse -s and -d from bsdgames
(100 MB only) when it is installed. Reports MB/s of input, the cost per MB
and the peak resident memory of each run, and how many times as fast as BSD
morse dorvexa-cli is. It measures; it asserts nothing.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

# The peak memory is sampled as the command's tests sample it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "cli"))

from peak_memory import run_measured  # noqa: E402

MB = 1_000_000
BSD_MORSE = shutil.which("morse") or ("/usr/games/morse" if os.path.exists("/usr/games/morse") else None)


def timed(command, stdin_path, stdout_path=os.devnull):
    """Runs `command` with a file as standard input; gives seconds and peak KiB."""
    status, seconds, peak = run_measured(command, stdin_path, stdout_path)
    if status != 0:
        sys.exit(f"{' '.join(map(str, command))} failed with {status}")
    return seconds, peak


def best_of(runs, command, stdin_path):
    results = [timed(command, stdin_path) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    cli, prose_file, engine_speed, work = sys.argv[1:5]
    sizes = [int(s) for s in sys.argv[5:]] or [10, 100, 1000]
    rows = []
    with tempfile.TemporaryDirectory(dir=work, prefix="cli-bench-") as tmp:
        tmp = pathlib.Path(tmp)
        for size in sizes:
            prose = tmp / f"prose-{size}.txt"
            morse_text = tmp / f"prose-{size}.morse"
            subprocess.run([prose_file, str(size), prose], check=True)
            timed([cli, "encode"], prose, morse_text)
            # Warm both files into the page cache, as the runs below find them.
            for path in (prose, morse_text):
                with open(path, "rb") as f:
                    while f.read(1 << 24):
                        pass
            runs = 1 if size >= 1000 else 3
            for direction, source in (("encode", prose), ("decode", morse_text)):
                megabytes = source.stat().st_size / MB
                seconds, peak = best_of(runs, [cli, direction], source)
                rows.append(("dorvexa-cli", direction, size, megabytes, seconds, peak))
                if size <= 100:
                    engine = min(float(subprocess.run([engine_speed, direction, source], check=True,
                                                      capture_output=True, text=True).stdout)
                                 for _ in range(runs))
                    rows.append(("engine in memory", direction, size, megabytes, engine, None))
            if size == 100 and BSD_MORSE:
                bsd_morse = tmp / "prose-100.bsd"
                seconds, peak = timed([BSD_MORSE, "-s"], prose, bsd_morse)
                rows.append(("BSD morse -s", "encode", size, prose.stat().st_size / MB, seconds, peak))
                seconds, peak = timed([BSD_MORSE, "-d"], bsd_morse)
                rows.append(("BSD morse -d", "decode", size, bsd_morse.stat().st_size / MB, seconds, peak))
            for path in tmp.iterdir():
                path.unlink()

    print(f"\n{'program':<18} {'direction':<9} {'prose':>8} {'input MB':>9} {'seconds':>8} "
          f"{'MB/s':>7} {'ms/MB':>6} {'peak RSS':>9}")
    for program, direction, size, megabytes, seconds, peak in rows:
        memory = f"{peak / 1024:.1f} MB" if peak is not None else "-"
        print(f"{program:<18} {direction:<9} {size:>5} MB {megabytes:>9.1f} {seconds:>8.3f} "
              f"{megabytes / seconds:>7.0f} {1000 * seconds / megabytes:>6.2f} {memory:>9}")
    if not BSD_MORSE:
        print("\nBSD morse is not installed (Debian package bsdgames); its rows are left out.")
        return
    # Each program's own time for the same 100 MB of prose, measured in this run.
    seconds = {(program, direction): row_seconds
               for program, direction, size, _, row_seconds, _ in rows if size == 100}
    for direction, bsd in (("encode", "BSD morse -s"), ("decode", "BSD morse -d")):
        if (bsd, direction) in seconds and ("dorvexa-cli", direction) in seconds:
            print(f"\n{direction}: dorvexa-cli is "
                  f"{seconds[(bsd, direction)] / seconds[('dorvexa-cli', direction)]:.1f} times "
                  f"as fast as {bsd} on 100 MB of prose", end="")
    print()


if __name__ == "__main__":
    main()
