#!/usr/bin/env python3
"""A screen reader's view of the real program, through AT-SPI.

    atspi_press.py <path to dorvexa>

Starts a private X server, session bus and accessibility bus, runs the
program on them and, as an assistive technology would, finds its buttons and
boxes by their Czech names, types into "Vstup", presses "Přeložit" and reads
"Výstup". Without the tools it needs it exits 77, which CTest reports as
skipped.
"""

import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's SKIP_RETURN_CODE for this test
AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
BUTTONS = ["Přeložit", "Smazat výstup", "Konec", "O programu", "Minimalizovat", "Zavřít",
           "Přepnout směr"]


class Failed(Exception):
    pass


def wait_for(what, probe, timeout=15.0):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failed(f"timed out waiting for {what}")
        time.sleep(0.1)


class Session:
    """The processes of one run, each in a process group of its own."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.processes = []
        self.env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(tmp, "xdg"), HOME=tmp)
        os.mkdir(self.env["XDG_RUNTIME_DIR"], 0o700)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                     "QT_QPA_PLATFORM", "QT_ACCESSIBILITY"):
            self.env.pop(name, None)

    def start(self, *command, **kwargs):
        process = subprocess.Popen(command, env=self.env, start_new_session=True,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def start_x(self):
        read_end, write_end = os.pipe()
        # -noreset: otherwise the server resets when its first client leaves,
        # and refuses connections meanwhile.
        self.start("Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", pass_fds=(write_end,),
                   stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            raise Failed("Xvfb did not start")
        self.env["DISPLAY"] = f":{number}"

    def start_session_bus(self):
        bus = self.start("dbus-daemon", "--session", "--nofork", "--print-address",
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise Failed("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in self.processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


def descendants(node, depth=0):
    if node is None or depth > 20:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def check(program, session):
    session.start_x()
    session.start_session_bus()
    session.start(AT_SPI_BUS_LAUNCHER, "--launch-immediately",
                  stderr=subprocess.DEVNULL)
    # pyatspi finds the accessibility bus through the session bus it sees at import.
    os.environ.update(session.env)
    import pyatspi

    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    dorvexa = session.start(program)

    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == "Dorvexa":
                return child
        return None

    def running_application():
        if dorvexa.poll() is not None:
            raise Failed(f"dorvexa ended with {dorvexa.returncode}")
        return application()

    app = wait_for("the application Dorvexa on the accessibility bus", running_application)

    def named(name):
        return next((n for n in descendants(app) if n.name == name), None)

    wait_for("the window's controls", lambda: named("Přeložit"))
    for name in BUTTONS:
        button = named(name)
        if button is None or button.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            raise Failed(f"{name!r} is not a push button: {button and button.getRoleName()}")
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if names != ["Press"]:
            raise Failed(f"{name!r} offers the actions {names}")
    direction = named("Přepnout směr")
    if direction.description != "normal -> morse":
        raise Failed(f"the direction's description is {direction.description!r}")

    for box in ("Vstup", "Výstup"):
        if named(box) is None:
            raise Failed(f"no box named {box!r}")
    named("Vstup").queryEditableText().setTextContents("sos")
    named("Přeložit").queryAction().doAction(0)

    def output():
        text = named("Výstup").queryText()
        return text.getText(0, -1) == ".../---/.../"

    try:
        wait_for("the translation in Výstup", output, timeout=5)
    except Failed:
        text = named("Výstup").queryText().getText(0, -1)
        raise Failed(f"Výstup reads {text!r}, expected '.../---/.../'")


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def require_tools():
    missing = [tool for tool in ("Xvfb", "dbus-daemon") if shutil.which(tool) is None]
    if not os.access(AT_SPI_BUS_LAUNCHER, os.X_OK):
        missing.append(AT_SPI_BUS_LAUNCHER)
    # Found, not imported: pyatspi binds to the session bus it sees at import.
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi (python3-pyatspi)")
    if missing:
        skip("missing " + ", ".join(missing) + " (see scripts/setup.sh)")


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} <path to dorvexa>")
    require_tools()
    with tempfile.TemporaryDirectory(prefix="dorvexa-atspi-") as tmp:
        session = Session(tmp)
        try:
            check(os.path.abspath(sys.argv[1]), session)
        except Failed as failure:
            sys.exit(f"a11y.atspi_press: {failure}")
        finally:
            session.stop()
    print("a11y.atspi_press: ok")


if __name__ == "__main__":
    main()
