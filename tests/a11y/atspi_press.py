#!/usr/bin/env python3
"""A screen reader's view of the real program, through AT-SPI.

    atspi_press.py <path to dorvexa>

Starts a private X server with its window manager (the end-to-end tests'
x11_session), a session bus and an accessibility bus, runs the program on
them and, as an assistive technology would, finds its buttons and
boxes by their Czech names, types into "Vstup", presses "Přeložit" and reads
"Výstup". Without the tools it needs it exits 77, which CTest reports as
skipped.
"""

import importlib.util
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from x11_session import run_in_session, skip, wait_until  # noqa: E402

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
BUTTONS = ["Přeložit", "Smazat výstup", "Konec", "O programu", "Minimalizovat", "Zavřít",
           "Přepnout směr"]


def require_tools():
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "dbus-daemon")
               if shutil.which(tool) is None]
    if not os.access(AT_SPI_BUS_LAUNCHER, os.X_OK):
        missing.append(AT_SPI_BUS_LAUNCHER)
    # Found, not imported: pyatspi binds to the session bus it sees at import.
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi (python3-pyatspi)")
    if missing:
        skip("missing " + ", ".join(missing) + " (see scripts/setup.sh)")


def start_buses(session):
    """The session bus and the accessibility bus, for the program and for pyatspi."""
    bus = session.spawn("dbus-daemon", "--session", "--nofork", "--print-address",
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise AssertionError("the session bus did not start")
    session.env["DBUS_SESSION_BUS_ADDRESS"] = address
    session.spawn(AT_SPI_BUS_LAUNCHER, "--launch-immediately", stderr=subprocess.DEVNULL)


def descendants(node, depth=0):
    if node is None or depth > 20:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def check(session):
    start_buses(session)
    # pyatspi finds the accessibility bus through the session bus it sees at import.
    for name in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
        os.environ.pop(name, None)
    os.environ.update(session.env)
    import pyatspi

    session.extra_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    session.start_program()
    dorvexa = session.program_process

    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == "Dorvexa":
                return child
        return None

    def running_application():
        if dorvexa.poll() is not None:
            raise AssertionError(f"dorvexa ended with {dorvexa.returncode}")
        return application()

    app = wait_until(running_application, "the application Dorvexa on the accessibility bus",
                     timeout=15)

    def named(name):
        return next((n for n in descendants(app) if n.name == name), None)

    wait_until(lambda: named("Přeložit"), "the window's controls", timeout=15)
    for name in BUTTONS:
        button = named(name)
        if button is None or button.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            raise AssertionError(
                f"{name!r} is not a push button: {button and button.getRoleName()}")
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if names != ["Press"]:
            raise AssertionError(f"{name!r} offers the actions {names}")
    direction = named("Přepnout směr")
    if direction.description != "normal -> morse":
        raise AssertionError(f"the direction's description is {direction.description!r}")

    for box in ("Vstup", "Výstup"):
        if named(box) is None:
            raise AssertionError(f"no box named {box!r}")
    named("Vstup").queryEditableText().setTextContents("sos")
    named("Přeložit").queryAction().doAction(0)

    def output():
        text = named("Výstup").queryText()
        return text.getText(0, -1) == ".../---/.../"

    try:
        wait_until(output, "the translation in Výstup", timeout=5)
    except AssertionError:
        text = named("Výstup").queryText().getText(0, -1)
        raise AssertionError(f"Výstup reads {text!r}, expected '.../---/.../'")


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} <path to dorvexa>")
    require_tools()
    run_in_session("atspi_press", check, os.path.abspath(sys.argv[1]), start_program=False)


if __name__ == "__main__":
    main()
