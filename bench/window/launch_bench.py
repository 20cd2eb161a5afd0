#!/usr/bin/env python3
"""Launch to first frame of the real program against a bare Qt Widgets window.

    launch_bench.py <dorvexa> <bare_window> <first_frame> [runs] [--sound-server]
                    [--also <program>]

Starts a private Xvfb (1024 x 768) and openbox as the end-to-end tests do,
parks the pointer in a corner (so no hover picture changes the first frame),
and times each program with first_frame: from just before the program is
started until the screen, where its window shows centred, first looks as it
does once settled. The bare window is timed twice: as it is, and with one
line of text in the boxes' face (`--text`), the floor of a window that shows
text at all. One learning run of each program first (which also warms the
caches), then `runs` (default 30) of each, alternating. Prints the median,
quartiles and range of each and the ratio of the medians. --sound-server runs
both under a private PulseAudio server with a null output, as on a desktop;
without it there is no sound server at all. --also times one more program in
the same run, as "other" (another build of dorvexa, to compare two builds
under the same load). It measures; it asserts nothing.
"""

import contextlib
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))

from private_pulse import PrivatePulse  # noqa: E402
from x11_session import Session  # noqa: E402

SCREEN = (1024, 768)
WINDOW = (545, 473)  # kWindowWidth, kWindowHeight of ui/window_layout.h


def centred():
    # Halves round away from zero, as QPointF::toPoint() does.
    return tuple((screen - window + 1) // 2 for screen, window in zip(SCREEN, WINDOW))


def describe(times):
    quartiles = statistics.quantiles(times, n=4)
    return (f"median {statistics.median(times):6.1f} ms  quartiles {quartiles[0]:6.1f} "
            f"{quartiles[2]:6.1f}  range {min(times):6.1f} {max(times):6.1f}")


def main():
    arguments = [a for a in sys.argv[1:] if a != "--sound-server"]
    sound_server = len(arguments) != len(sys.argv) - 1
    other = None
    if "--also" in arguments:
        at = arguments.index("--also")
        if at + 1 == len(arguments):
            sys.exit(__doc__)
        other = os.path.abspath(arguments[at + 1])
        del arguments[at:at + 2]
    if len(arguments) not in (3, 4):
        sys.exit(__doc__)
    dorvexa, bare, first_frame = (os.path.abspath(a) for a in arguments[:3])
    runs = int(arguments[3]) if len(arguments) == 4 else 30
    x, y = centred()
    area = [str(x), str(y), str(WINDOW[0]), str(WINDOW[1])]
    programs = {"dorvexa": [dorvexa], "bare Qt window": [bare], "bare with text": [bare, "--text"]}
    if other is not None:
        programs["other"] = [other]
    with contextlib.ExitStack() as stack:
        session = stack.enter_context(Session(None, screen=SCREEN, start_program=False))
        work = stack.enter_context(tempfile.TemporaryDirectory(prefix="launch-bench-"))
        env = dict(session.env, QT_QPA_PLATFORM="xcb")
        if sound_server:
            env["PULSE_SERVER"] = stack.enter_context(PrivatePulse()).server
        session.run("xdotool", "mousemove", "0", "0")

        def first_frame_of(name, mode):
            picture = os.path.join(work, name.replace(" ", "_") + ".rgb")
            result = subprocess.run([first_frame, *area, mode, picture, "--", *programs[name]],
                                    env=env, capture_output=True, text=True, timeout=60)
            if result.returncode != 0:
                sys.exit(f"{name}: {result.stderr.strip()}")
            return result.stdout

        for name in programs:
            first_frame_of(name, "--learn")
        times = {name: [] for name in programs}
        for _ in range(runs):
            for name in programs:
                times[name].append(float(first_frame_of(name, "--against")))
    print(f"launch -> first frame, {runs} runs each, alternating"
          f" ({'a private PulseAudio server' if sound_server else 'no sound server'}):")
    for name, measured in times.items():
        print(f"  {name:<15} {describe(measured)}")
    for measured in ("dorvexa", "other") if other is not None else ("dorvexa",):
        for baseline in ("bare Qt window", "bare with text"):
            ratio = statistics.median(times[measured]) / statistics.median(times[baseline])
            print(f"  {measured} / {baseline}: {ratio:.2f} (medians)")


if __name__ == "__main__":
    main()
