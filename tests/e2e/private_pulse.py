"""A PulseAudio server of a test's own, whose only output is a null sink.

The server runs in the foreground as a child of the test, with its socket in
an XDG_RUNTIME_DIR of its own, and is stopped with the test. Programs reach it
through PULSE_SERVER; parec records what they play from the sink's monitor.
The default input is that monitor again, remapped as a source of its own
(Qt lists no monitor among the inputs): a program listening there hears what
is played.
"""

import os
import shutil
import subprocess
import tempfile
import time

SINK = "dorvexa_null"
INPUT = "dorvexa_input"
RATE = 48000


class PrivatePulse:
    def __init__(self):
        self.dir = None
        self.server = None
        self.process = None
        self.recorder = None

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="dorvexa-pulse-")  # mode 0700
        socket = os.path.join(self.dir, "native")
        self.server = "unix:" + socket
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir,
                    "XDG_RUNTIME_DIR": self.dir, "PULSE_SERVER": self.server}
        self.log = open(os.path.join(self.dir, "pulseaudio.log"), "wb")
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--log-target=stderr",
             # Without rewinds the monitor hears exactly what is played: a rewound
             # start of a new stream never reaches a monitor.
             f"--load=module-null-sink sink_name={SINK} rate={RATE} channels=1 channel_map=mono"
             " norewinds=1",
             f"--load=module-native-protocol-unix auth-anonymous=1 socket={socket}",
             f"--load=module-remap-source source_name={INPUT} master={SINK}.monitor"],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        while self.pactl("info", check=False) is None:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.__exit__(None, None, None)
                raise AssertionError("the private PulseAudio server did not start: " + self.log_text())
            time.sleep(0.1)
        return self

    def __exit__(self, kind, value, traceback):
        self.stop_recording()
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.log:
            self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def log_text(self):
        with open(os.path.join(self.dir, "pulseaudio.log"), "rb") as log:
            return log.read().decode(errors="replace")

    def pactl(self, *arguments, check=True):
        result = subprocess.run(["pactl", *arguments], env=self.env, capture_output=True,
                                timeout=10)
        if result.returncode != 0:
            if check:
                raise AssertionError(f"pactl {' '.join(arguments)}: {result.stderr.decode()}")
            return None
        return result.stdout.decode(errors="replace")

    def streams(self):
        """How many streams play into the server now."""
        return len(self.pactl("list", "short", "sink-inputs").splitlines())

    def listeners(self):
        """How many programs record from the server now (the remapped input's own
        stream from the monitor belongs to no program)."""
        return sum(1 for line in self.pactl("list", "short", "source-outputs").splitlines()
                   if line.split("\t")[2] != "-")

    def stop(self):
        """Ends the server, as a sound server that quits does."""
        self.process.terminate()
        self.process.wait(timeout=5)

    def start_recording(self):
        self.recording = os.path.join(self.dir, "recording.raw")
        self.recorder = subprocess.Popen(
            ["parec", "-d", SINK + ".monitor", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--raw", "--latency-msec=20"],
            env=self.env, stdout=open(self.recording, "wb"), stderr=self.log)
        # parec shows as a source output once it records.
        deadline = time.monotonic() + 10
        while not self.listeners():
            if self.recorder.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("parec did not start recording: " + self.log_text())
            time.sleep(0.05)

    def stop_recording(self):
        """Ends the recording and returns its raw samples."""
        if self.recorder is None:
            return b""
        self.recorder.terminate()
        self.recorder.wait(timeout=5)
        self.recorder = None
        with open(self.recording, "rb") as recording:
            return recording.read()
