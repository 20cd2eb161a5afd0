"""What the listener program morse_listen (tests/sound/) hears in a sound."""

import subprocess

from private_pulse import RATE


def listen(listener, source, wpm, farnsworth=0, raw=None):
    """Reads a sound file, or with source "-" raw samples at the private server's rate, back as
    Morse keyed at `wpm` (and `farnsworth`): gives the Morse, the worst timing error of a tone or
    gap in ms and the tone in Hz."""
    done = subprocess.run([listener, "--wpm", str(wpm), "--farnsworth", str(farnsworth),
                           "--rate", str(RATE), source], input=raw, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"morse_listen failed: {done.stderr.decode()}")
    heard = dict(line.split("=", 1) for line in done.stdout.decode().splitlines())
    return heard["morse"], float(heard["worst_ms"]), float(heard["tone_hz"])
