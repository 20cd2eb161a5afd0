"""A command's peak memory, as the command itself reached it."""

import subprocess
import time


def peak_kib(pid):
    """The process's peak resident memory so far (VmHWM), or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


def run_measured(command, stdin_path, stdout_path, seconds=None):
    """Runs `command` from one file into another; gives its exit status, its time in seconds
    and its peak resident memory in KiB. With `seconds`, a command still running then is
    ended (its status is then -SIGTERM).

    The peak is the child's own VmHWM, read every few milliseconds while it runs: getrusage's
    ru_maxrss would count this Python process, whose memory a forked child starts with."""
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout)
        peak = 0
        while child.poll() is None:
            peak = max(peak, peak_kib(child.pid) or 0)
            if seconds is not None and time.perf_counter() - start > seconds:
                child.terminate()
                child.wait()
                break
            time.sleep(0.005)
        took = time.perf_counter() - start
    return child.returncode, took, peak
