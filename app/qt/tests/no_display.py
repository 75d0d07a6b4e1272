#!/usr/bin/env python3
"""The program where no window can be opened: started with no graphical session
reachable, it says so in one line and exits with status 1 rather than aborting;
when its X display goes away while it runs, it ends with status 1 and a message.

    no_display.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import time

from end_to_end import PATIENCE

SESSION_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")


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


def display_goes_away(program):
    """Xvfb stopped under a running program."""
    # The program's messages go to a file: a pipe read only at the end could
    # fill up and stall the program.
    with tempfile.TemporaryFile() as display_file, \
            tempfile.TemporaryFile(mode="w+") as messages:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_file.fileno()), "-nolisten",
                                 "tcp"], pass_fds=[display_file.fileno()],
                                stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            display_file.seek(0)
            number = display_file.read().strip()
            if number:
                break
            time.sleep(0.05)
        assert number, "Xvfb did not start"
        env = environment(DISPLAY=":" + number.decode(), QT_QPA_PLATFORM="xcb")
        process = subprocess.Popen([program], env=env, stderr=messages)
        try:
            deadline = time.monotonic() + PATIENCE
            while time.monotonic() < deadline:
                mapped = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                                        env=env, capture_output=True).returncode == 0
                if mapped:
                    break
                time.sleep(0.05)
            assert mapped, f"the window did not appear in {PATIENCE} s"
            xvfb.kill()
            xvfb.wait()
            process.wait(timeout=PATIENCE)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            if xvfb.poll() is None:
                xvfb.kill()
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
                        ["DISPLAY=:4095"])
        # A Wayland socket that is not there.
        expect_one_line(program, environment(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-gone",
                                             QT_QPA_PLATFORM="wayland"),
                        ["WAYLAND_DISPLAY=wayland-gone", "QT_QPA_PLATFORM=wayland"])
    display_goes_away(program)


if __name__ == "__main__":
    main()
