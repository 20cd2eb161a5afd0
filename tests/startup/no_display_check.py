#!/usr/bin/env python3
"""The program started where no graphical display can be opened.

    no_display_check.py PROGRAM

It must say so in one line on stderr and end with status 1, not abort with the
toolkit's advice; with a platform that opens, it must start as usual.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

EXPECTED = "dorvexa: no graphical display could be opened\n"


def unused_display():
    """An X display number that no server on this machine listens on."""
    number = 99
    while os.path.exists(f"/tmp/.X11-unix/X{number}"):
        number += 1
    return f":{number}"


def main():
    program = sys.argv[1]
    runtime = tempfile.mkdtemp(prefix="dorvexa-startup-")  # mode 0700
    base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime,
            "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"}
    cases = [
        ("no DISPLAY", {}),
        ("an unreachable DISPLAY", {"DISPLAY": unused_display()}),
        ("Wayland with no compositor", {"QT_QPA_PLATFORM": "wayland",
                                        "WAYLAND_DISPLAY": "dorvexa-none"}),
    ]
    failures = []
    for what, extra in cases:
        run = subprocess.run([program], env=dict(base, **extra), capture_output=True, text=True,
                             timeout=30)
        if (run.returncode, run.stdout, run.stderr) != (1, "", EXPECTED):
            failures.append(f"{what}: status {run.returncode}, stdout {run.stdout!r}, "
                            f"stderr {run.stderr!r}")

    # A platform that opens: the program starts and keeps running.
    with subprocess.Popen([program], env=dict(base, QT_QPA_PLATFORM="offscreen"),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) as started:
        time.sleep(1.5)
        status = started.poll()
        started.terminate()
        _, stderr = started.communicate(timeout=10)
        if status is not None or EXPECTED in stderr:
            failures.append(f"offscreen: status {status}, stderr {stderr!r}")

    shutil.rmtree(runtime, ignore_errors=True)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
