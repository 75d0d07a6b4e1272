"""Orca, the screen reader, run as a blind user runs it, for the tests that
check what it says: it starts first, with no speech server, so that its debug
log holds every line it would speak.

Orca writes its debug log through a pseudo-terminal, which Python line-buffers,
so a test reads what Orca says as it says it and waits on that.
"""

import os
import pty
import random
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

# How long to wait for Orca or for what it says, in seconds: enough for a
# loaded machine; a wait ends as soon as what it waits for has come.
PATIENCE = 60
# Orca writes "SPEECH OUTPUT: 'text'", then maybe the voice it would use.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\s|\{|\[|$)")
# What Orca 48 writes each time it empties its cache of generated speech.
CACHE_CLEARED = "GENERATOR: Clearing cache."


def wait_until(what, probe, seconds=PATIENCE):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class OrcaLog:
    """Orca's debug log as it is written, one line at a time."""

    def __init__(self):
        self._master, self._slave = pty.openpty()
        self.path = os.ttyname(self._slave)
        self._lines = []
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:  # every writer has closed the terminal
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self._lock:
                self._lines += [line.decode(errors="replace").rstrip("\r") for line in complete]

    def lines(self):
        with self._lock:
            return list(self._lines)

    def spoken(self, start=0):
        """What Orca would have said, from line `start` of the log on."""
        return [m.group(1) for m in map(SPOKEN.search, self.lines()[start:]) if m]

    def close(self):
        os.close(self._slave)
        self._reader.join(timeout=10)
        os.close(self._master)


def stop(process, sig=signal.SIGTERM):
    if process is not None and process.poll() is None:
        process.send_signal(sig)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def orca_output_path(home):
    return os.path.join(home, "orca-output")


def orca_output(home):
    with open(orca_output_path(home)) as output:
        return output.read()


def start_orca(log, home):
    """Orca once it has said it is on. Orca runs once per user and refuses to
    start beside another instance, so while another test run has it, wait."""
    # Its settings live under the XDG folders. It speaks English here, whatever
    # the user's locale. With no speech server to start (speech-dispatcher is
    # launched through SPEECHD_CMD) it speaks into its debug log only.
    # It is a Python program: the test's own PYTHONPATH is not for it.
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "PYTHONPATH")}
    env.update(HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               XDG_CACHE_HOME=f"{home}/cache", LC_ALL="C.UTF-8", SPEECHD_CMD="/bin/false")
    deadline = time.monotonic() + 300
    while True:
        start = len(log.lines())
        # Its own output goes to a file: a pipe that nobody reads while it
        # runs could fill up and stall it.
        with open(orca_output_path(home), "w") as output:
            orca = subprocess.Popen(["orca", "--debug-file", log.path], env=env,
                                    stdout=output, stderr=subprocess.STDOUT)
        wait_until("Orca to start",
                   lambda: orca.poll() is not None or "Screen reader on." in log.spoken(start))
        if orca.poll() is None:
            return orca
        output = orca_output(home)
        if "already running" not in output or time.monotonic() > deadline:
            raise AssertionError(f"Orca ended with {orca.returncode}: {output}")
        time.sleep(random.uniform(0.5, 2.0))  # two runs that met, meet no more


class Orca:
    """Orca running for one test, with a home of its own and its log."""

    def __init__(self):
        version = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
        self.major = int(re.search(r"(\d+)\.", version).group(1))
        self.home = tempfile.mkdtemp(prefix="orca-home-")
        self.log = OrcaLog()
        try:
            self.process = start_orca(self.log, self.home)
        except BaseException:
            self.log.close()
            shutil.rmtree(self.home, ignore_errors=True)
            raise

    def said(self, text, start=0):
        """Whether Orca has said `text`, in a line from line `start` of its log
        on; an Orca that has ended fails the test."""
        if self.process.poll() is not None:
            raise AssertionError(f"Orca ended with {self.process.returncode}: "
                                 f"{orca_output(self.home)}")
        return any(text in line for line in self.log.spoken(start))

    def forget_generated_speech(self):
        """Waits until Orca has forgotten the speech it has made so far.

        Orca 48 keeps the text it generates for an object in a cache that a
        thread of its own empties every two seconds, and adds a voice to the
        cached entry each time it uses it; its web Say All then skips every
        item that has more voices than texts. So whatever Orca spoke less than
        two seconds before a Say All (the page read on loading, the heading
        that Ctrl+Home reaches), that Say All leaves out, or not, as the
        thread's timing falls. Earlier Orcas have no such cache."""
        if self.major < 48:
            return
        start = len(self.log.lines())
        wait_until("Orca to empty its cache of generated speech",
                   lambda: any(CACHE_CLEARED in line for line in self.log.lines()[start:]))

    def close(self):
        stop(self.process)
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)
