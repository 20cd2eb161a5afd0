"""The real program on an X display of its own, under openbox, driven by xdotool.

Each Session starts a private Xvfb (its display number chosen by Xvfb through
-displayfd), a private XDG_RUNTIME_DIR, openbox, and then the program, and
tears all of it down again. Screenshots come from ImageMagick's import and are
read with PIL.
"""

import io
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The windows' captions are the program's name and the version the build
# shows, which CTest passes in DORVEXA_SHOWN_VERSION; run by hand
# (make_screenshot.py), any version does.
MAIN_WINDOW = "Dorvexa"
ABOUT_WINDOW = "Quintolo"


def caption_pattern(name):
    version = os.environ.get("DORVEXA_SHOWN_VERSION")
    shown = re.escape(version) if version else r"[0-9]+\.[0-9]+"
    return "^" + re.escape(name) + " " + shown + "$"


SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests

NEEDED_TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "import", "xclip")


def pil_or_reexec():
    """PIL's Image module; re-runs the script with the system python3 if this one lacks PIL."""
    try:
        from PIL import Image

        return Image
    except ImportError:
        system_python = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system_python) and os.path.exists(
            system_python
        ):
            os.execv(system_python, [system_python] + sys.argv)
        skip("python3 has no PIL (Debian package python3-pil)")


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def require_tools():
    missing = [tool for tool in NEEDED_TOOLS if shutil.which(tool) is None]
    if missing:
        skip("missing " + ", ".join(missing) + " (see scripts/setup.sh)")


def chosen_test(tests, *arguments):
    """The test that the command line names, its entry in tests and the values of the named
    arguments after it. Exits with the usage when the line is wrong, and skips when a tool the
    session needs is missing; re-runs the script under the system python3 for PIL before the
    caller starts anything that the re-run would leave behind."""
    if len(sys.argv) != 2 + len(arguments) or sys.argv[1] not in tests:
        sys.exit(f"usage: {sys.argv[0]} {{{','.join(tests)}}} {' '.join(arguments)}")
    require_tools()
    pil_or_reexec()
    return sys.argv[1], tests[sys.argv[1]], sys.argv[2:]


def run_in_session(name, test, program, more_logs=None, **session_options):
    """Runs test(session) on a fresh Session(program, **session_options) and reports it: PASS,
    or the session's logs, more_logs() if given, FAIL and exit status 1 once the session is torn
    down."""
    failed = False
    with Session(program, **session_options) as session:
        try:
            test(session)
        except AssertionError as failure:
            session.print_logs()
            if more_logs is not None:
                print(more_logs(), file=sys.stderr)
            print(f"FAIL: {name}: {failure}", file=sys.stderr)
            failed = True
    if failed:
        sys.exit(1)
    print(f"PASS: {name}")


def wait_until(predicate, what, timeout=10.0, interval=0.05):
    """Polls predicate() until it returns something truthy, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Session:
    """One display with its window manager and, unless start_program is False
    (then call start_program() once the helpers it needs run), the program."""

    def __init__(self, program, screen=(1024, 768), env=None, start_program=True):
        self.program = program
        self.screen = screen
        self.extra_env = env or {}
        self.start_program_at_once = start_program
        self.processes = []
        self.process_groups = set()  # helpers whose own children go with them
        self.program_process = None
        self.dir = None

    # --- start and stop -------------------------------------------------------

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="dorvexa-e2e-")  # mode 0700
        try:
            self._start_x()
            self._start_window_manager()
            if self.start_program_at_once:
                self.start_program()
        except BaseException as failure:
            self.__exit__(type(failure), failure, None)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            self.print_logs()
        for process in reversed(self.processes):
            grouped = process.pid in self.process_groups
            try:
                if grouped:
                    os.killpg(process.pid, signal.SIGTERM)
                elif process.poll() is None:
                    process.terminate()
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=3)
            except subprocess.TimeoutExpired:
                if grouped:
                    os.killpg(process.pid, signal.SIGKILL)
                else:
                    process.kill()
                process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _log(self, name):
        return open(os.path.join(self.dir, name + ".log"), "wb")

    def print_logs(self):
        for name in sorted(os.listdir(self.dir)):
            if name.endswith(".log"):
                with open(os.path.join(self.dir, name), "rb") as log:
                    text = log.read().decode(errors="replace").strip()
                if text:
                    print(f"--- {name}\n{text}", file=sys.stderr)

    def _start_x(self):
        read_end, write_end = os.pipe()
        width, height = self.screen
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self._log("xvfb"), stderr=subprocess.STDOUT)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                raise AssertionError("Xvfb did not report its display number")
            number += chunk
        os.close(read_end)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "DISPLAY": ":" + number.decode().strip(),
            "XDG_RUNTIME_DIR": self.dir,
            "LANG": "C.UTF-8",
        }

    def _start_window_manager(self):
        # Openbox runs the --startup command once it is ready to manage windows;
        # a window mapped earlier than that can stay unmanaged and unseen.
        ready = os.path.join(self.dir, "openbox-ready")
        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable", "--startup", f"touch {ready}"], env=self.env,
            stdout=self._log("openbox"), stderr=subprocess.STDOUT))
        wait_until(lambda: os.path.exists(ready), "openbox to manage the display")

    def spawn(self, *command, **kwargs):
        """Starts a helper (a bus, a service) in a process group of its own, on the
        session's display and environment; it and its children stop with the session."""
        process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        self.process_groups.add(process.pid)
        return process

    def start_program(self):
        env = dict(self.env, QT_QPA_PLATFORM="xcb", **self.extra_env)
        self.program_process = subprocess.Popen(
            [self.program], env=env, stdout=self._log("program"), stderr=subprocess.STDOUT)
        self.processes.append(self.program_process)

        def shown_or_ended():
            if self.program_process.poll() is not None:
                raise AssertionError(f"the program ended with status {self.program_process.returncode}"
                                     " before its window showed")
            return (self.visible_windows(MAIN_WINDOW) or [None])[0]

        try:
            self.main_window = wait_until(shown_or_ended, f'the visible window "{MAIN_WINDOW}"')
        except AssertionError:
            print(self.run("xwininfo", "-root", "-tree", check=False), file=sys.stderr)
            raise

    def restart_program(self):
        """Ends the program and starts it afresh on the same display."""
        self.program_process.terminate()
        try:
            self.program_process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.program_process.kill()
            self.program_process.wait()
        self.processes.remove(self.program_process)
        self.start_program()

    # --- X helpers ----------------------------------------------------------

    def run(self, *command, check=True, stdin=None):
        result = subprocess.run(command, env=self.env, input=stdin, capture_output=True,
                                timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(command)} failed: {result.stderr.decode().strip()}")
        return result.stdout.decode(errors="replace")

    def visible_windows(self, name):
        """The visible windows whose caption is `name` and the version."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", caption_pattern(name),
                         check=False)
        return found.split()

    def wait_for_window(self, name, timeout=10.0):
        return wait_until(lambda: (self.visible_windows(name) or [None])[0],
                          f'a visible window "{name}"', timeout)

    def wait_for_no_window(self, name, timeout=5.0):
        wait_until(lambda: not self.visible_windows(name), f'"{name}" to go away', timeout)

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        values = dict(line.split("=", 1) for line in
                      self.run("xdotool", "getwindowgeometry", "--shell", window).split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def window_state(self, window):
        return self.run("xprop", "-id", window, "_NET_WM_STATE", check=False)

    def main_origin(self):
        x, y, _, _ = self.geometry(self.main_window)
        return x, y

    def at(self, point):
        """A point of the main window, in screen coordinates."""
        x, y = self.main_origin()
        return x + point[0], y + point[1]

    def pointer(self):
        values = dict(line.split("=", 1) for line in
                      self.run("xdotool", "getmouselocation", "--shell").split())
        return int(values["X"]), int(values["Y"])

    def pointer_to(self, x, y):
        # xdotool's --sync waits some 15 s for a move to where the pointer already is.
        if self.pointer() != (x, y):
            self.run("xdotool", "mousemove", "--sync", str(x), str(y))

    def button_down(self, button=1):
        self.run("xdotool", "mousedown", str(button))

    def button_up(self, button=1):
        self.run("xdotool", "mouseup", str(button))

    def click(self, x, y, button=1):
        self.pointer_to(x, y)
        self.run("xdotool", "click", str(button))

    def drag(self, start, offset, button=1):
        """Presses at start, moves by offset in steps and releases there."""
        self.pointer_to(*start)
        self.button_down(button)
        time.sleep(0.2)  # openbox takes a move only after the button has been down a moment
        self.move_in_steps(start, offset)
        self.button_up(button)

    def move_in_steps(self, start, offset, pause=0.02, steps=5):
        """Moves the pointer from start by offset in a few even steps, as a hand does."""
        for step in range(1, steps + 1):
            self.pointer_to(start[0] + offset[0] * step // steps,
                            start[1] + offset[1] * step // steps)
            time.sleep(pause)

    def key(self, *names):
        self.run("xdotool", "key", *names)

    def type_text(self, text):
        # Czech letters go missing at xdotool's default speed.
        self.run("xdotool", "type", "--delay", "150", text)

    def clipboard(self):
        return self.run("xclip", "-o", "-selection", "clipboard", check=False)

    # A fresh display has no owner of CLIPBOARD or PRIMARY, as after a login.
    def selection_owned(self, selection):
        return subprocess.run(["xclip", "-o", "-selection", selection], env=self.env,
                              capture_output=True, timeout=20).returncode == 0

    def own_selection(self, selection, text):
        """Puts text in a selection ("clipboard" or "primary"), held by an xclip of our own."""
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-i"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.processes.append(owner)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_until(lambda: self.run("xclip", "-o", "-selection", selection, check=False) == text,
                   f"xclip to own {selection}")

    def expect_running(self, what, settle=0.3):
        """Fails if the program has ended, given a moment to take what was just sent."""
        time.sleep(settle)
        status = self.program_process.poll()
        assert status is None, f"{what} ended the program with status {status}"

    def screenshot(self):
        Image = pil_or_reexec()
        png = subprocess.run(["import", "-window", "root", "png:-"], env=self.env,
                             capture_output=True, timeout=20, check=True).stdout
        return Image.open(io.BytesIO(png)).convert("RGB")

    def wait_for_exit(self, timeout=5.0):
        try:
            return self.program_process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program is still running after {timeout} s") from None
