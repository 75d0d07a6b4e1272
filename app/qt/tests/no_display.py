#!/usr/bin/env python3
"""The program where no window can be opened: started with no graphical session
reachable, it says so in one line, with the window system's own reason, and
exits with status 1 rather than aborting; when its X display goes away while it
runs, it ends with status 1 and a message.

    no_display.py PROGRAM
"""

import contextlib
import os
import secrets
import socket
import struct
import subprocess
import sys
import tempfile
import time

from end_to_end import PATIENCE

SESSION_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                     "XAUTHORITY")


def environment(**variables):
    env = {k: v for k, v in os.environ.items() if k not in SESSION_VARIABLES}
    env.update(variables)
    return env


def expect_one_line(program, env, mentions):
    result = subprocess.run([program], env=env, capture_output=True, text=True,
                            timeout=PATIENCE)
    lines = result.stderr.splitlines()
    assert result.returncode == 1, f"{mentions}: exit status {result.returncode}, {lines}"
    assert len(lines) == 1, f"{mentions}: expected one line, got {lines}"
    assert "graphical session" in lines[0], lines[0]
    for text in mentions:
        assert text in lines[0], f"{text!r} not in {lines[0]!r}"
    assert result.stdout == "", result.stdout


def write_cookie(path, display, cookie):
    """An Xauthority file with one MIT-MAGIC-COOKIE-1 entry for `display` on this host."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    family_local = 256
    with open(path, "wb") as file:
        file.write(struct.pack(">H", family_local) + counted(socket.gethostname().encode()) +
                   counted(display.encode()) + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie))


@contextlib.contextmanager
def xvfb(*options):
    """A private Xvfb, yielding its display number. It does not reset when its
    last client leaves: a reset drops a client that connects meanwhile."""
    with tempfile.TemporaryFile() as display_file, tempfile.TemporaryFile(mode="w+") as log:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(display_file.fileno()),
                                   "-nolisten", "tcp", "-noreset", *options],
                                  pass_fds=[display_file.fileno()], stderr=log)
        try:
            number = b""
            deadline = time.monotonic() + PATIENCE
            while not number and server.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
                display_file.seek(0)
                number = display_file.read().strip()
            if not number:
                log.seek(0)
                raise AssertionError(f"Xvfb did not start (status {server.poll()}): {log.read()}")
            yield server, number.decode()
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()


def wrong_cookie(program):
    """An X server that wants a cookie, and a client whose cookie is wrong: an
    SSH session whose forwarded cookie went stale."""
    with tempfile.TemporaryDirectory() as folder:
        server_cookies, user_cookies = f"{folder}/server", f"{folder}/user"
        cookie = secrets.token_bytes(16)
        # The server takes every cookie in its file, whatever display it names.
        write_cookie(server_cookies, "0", cookie)
        with xvfb("-auth", server_cookies) as (_, number):
            write_cookie(user_cookies, number, bytes(b ^ 0xFF for b in cookie))
            expect_one_line(program, environment(DISPLAY=":" + number, XAUTHORITY=user_cookies,
                                                 XDG_RUNTIME_DIR=folder),
                            [f"DISPLAY=:{number}", "Invalid MIT-MAGIC-COOKIE-1 key",
                             f"could not connect to display :{number}"])


def display_goes_away(program):
    """Xvfb stopped under a running program."""
    # The program's messages go to a file: a pipe read only at the end could
    # fill up and stall the program.
    with xvfb() as (server, number), tempfile.TemporaryFile(mode="w+") as messages:
        env = environment(DISPLAY=":" + number, QT_QPA_PLATFORM="xcb")
        process = subprocess.Popen([program], env=env, stderr=messages)
        try:
            deadline = time.monotonic() + PATIENCE
            mapped = False
            while not mapped and process.poll() is None and time.monotonic() < deadline:
                mapped = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                                        env=env, capture_output=True).returncode == 0
                if not mapped:
                    time.sleep(0.05)
            assert process.poll() is None, f"the program ended with status {process.returncode}"
            assert mapped, f"the window did not appear in {PATIENCE} s"
            server.kill()
            server.wait()
            process.wait(timeout=PATIENCE)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            messages.seek(0)
            stderr = messages.read()
            print("the program printed:", stderr, file=sys.stderr)
        assert process.returncode == 1, f"exit status {process.returncode}: {stderr}"
        assert stderr.strip(), "no message"


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as runtime:
        # Nothing set: a text console.
        expect_one_line(program, environment(XDG_RUNTIME_DIR=runtime),
                        ["DISPLAY unset", "WAYLAND_DISPLAY unset"])
        # A display that no server serves: an SSH session with a stale DISPLAY.
        expect_one_line(program, environment(XDG_RUNTIME_DIR=runtime, DISPLAY=":4095"),
                        ["DISPLAY=:4095", "could not connect to display :4095"])
        # A Wayland socket that is not there.
        expect_one_line(program, environment(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-gone",
                                             QT_QPA_PLATFORM="wayland"),
                        ["WAYLAND_DISPLAY=wayland-gone", "QT_QPA_PLATFORM=wayland", "wl_display"])
    wrong_cookie(program)
    display_goes_away(program)


if __name__ == "__main__":
    main()
