"""What the tests of dorvexa-cli share: running the command, the check that
fails a test, and the runner that calls the test the command line names."""

import subprocess
import sys

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def run_command(cli, *args, input=b"", env=None):
    """Runs dorvexa-cli with `args`; gives (status, stdout, stderr) as bytes."""
    done = subprocess.run([cli, *args], input=input, capture_output=True, timeout=120, env=env)
    return done.returncode, done.stdout, done.stderr


def run_named_test(namespace, *arguments):
    """Calls the test_<name> function of `namespace` that the first command-line argument names,
    the named arguments following it, and reports it: PASS, or FAIL and status 1 on a failed
    check; a test that returns SKIP is skipped."""
    tests = {name[len("test_"):]: function for name, function in namespace.items()
             if name.startswith("test_")}
    if len(sys.argv) != 2 + len(arguments) or sys.argv[1] not in tests:
        sys.exit(f"usage: {sys.argv[0]} {{{','.join(tests)}}} {' '.join(arguments)}")
    name = sys.argv[1]
    try:
        result = tests[name]()
    except AssertionError as failure:
        print(f"FAIL: {name}: {failure}", file=sys.stderr)
        sys.exit(1)
    if result == SKIP:
        sys.exit(SKIP)
    print(f"PASS: {name}")
