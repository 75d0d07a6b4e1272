#!/usr/bin/env python3
"""The built program with a real screen reader, Orca, as a blind user meets it:
Orca starts first, with no speech server, so that its debug log holds every
line it would speak; the program opens; GO is pressed with Return and then with
Space; the window is read object by object with Orca's flat review; the window
is closed with Alt+F4 and Orca stopped.

    screen_reader.py PROGRAM        (tools/testing on PYTHONPATH, for orca_session.py)
"""

import os
import re
import signal
import subprocess
import sys

import pyatspi

from end_to_end import CAPTION_RELATIONS, PATIENCE, find_frame, full_leak_stacks, \
    label_relations, wait_for, watch, x_window, xdotool
from orca_session import SPOKEN, Orca, stop

RESULTS = ["A (0.59 , 0.348)", "B (1.41 , -0.348)", "shortest distance 1.076"]
# The debug log names each command Orca carries out before what it says for it.
PRESENT_OBJECT = "Handler is Speak the current flat review object"


def presented_objects(log, start=0):
    """What Orca said for each flat-review object it presented, from line
    `start` of the log on: the first line spoken after each such command."""
    presented, pending = [], False
    for line in log.lines()[start:]:
        if PRESENT_OBJECT in line:
            pending = True
        elif pending and (spoken := SPOKEN.search(line)):
            presented.append(spoken.group(1))
            pending = False
    return presented


def focused_go(frame):
    for child in frame:
        if child.name == "GO" and child.getState().contains(pyatspi.STATE_FOCUSED):
            return child
    return None


def presents(line, value):
    """Whether `line` presents `value` as one object: the value, then maybe its
    role or description ("A (0.59 , 0.348) label.", "A (0.59 , 0.348)
    coordinates of A."), but not a longer text that starts with it."""
    return re.fullmatch(re.escape(value) + r"( .*)?", line) is not None


def review_objects(log):
    """Walks Orca's flat review through the window from its top left, item by
    item, and has Orca present the object under the review cursor at each,
    until every value has been presented. Keys of Orca's desktop layout:
    Orca+KP_Home to the top, KP_Right to the next item, Orca+KP_Begin to
    present the object (Insert on the keypad is an Orca modifier)."""
    start = len(log.lines())
    xdotool("key", "KP_Insert+KP_Home")
    for step in range(1, 41):
        xdotool("key", "KP_Insert+KP_Begin")
        wait_for("Orca to present the object under review",
                 lambda: len(presented_objects(log, start)) >= step)
        presented = presented_objects(log, start)
        if all(any(presents(line, value) for line in presented) for value in RESULTS):
            break
        xdotool("key", "KP_Right")
    return presented


def focus_events(log):
    """The window and focus events Orca received, in the order it received
    them: a window that lost its focus shows here as a last deactivate."""
    return [line for line in log.lines()
            if "EVENT MANAGER: window:" in line or "EVENT MANAGER: object:state-changed:focused" in line]


def x_focus():
    """Which X window has the input focus and which one the window manager
    calls active, for a failure report."""
    state = []
    for command in ("getwindowfocus", "getactivewindow"):
        result = subprocess.run(["xdotool", command], capture_output=True, text=True)
        state.append(f"{command} {(result.stdout or result.stderr).strip() or result.returncode}")
    return ", ".join(state) + f"; the program's window: {x_window()}"


def main():
    program = sys.argv[1]
    # CTest ends a test that runs too long with SIGTERM: leave nothing behind.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    orca = program_process = None
    try:
        orca = Orca()
        log, said = orca.log, orca.said

        # No QT_LINUX_ACCESSIBILITY_ALWAYS_ON: Qt turns its bridge on because a
        # screen reader runs, as on a user's desktop.
        env = full_leak_stacks({k: v for k, v in os.environ.items()
                                if k != "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
        window_start = len(log.lines())
        program_process = subprocess.Popen([program], env=env)
        watch("the program", program_process)
        frame = wait_for("the window on the accessibility bus",
                         lambda: find_frame(os.path.basename(program)))
        # Where Orca finds the caption it says with each value.
        assert label_relations(frame) == CAPTION_RELATIONS, label_relations(frame)
        window = wait_for("the X window", x_window)
        # Activate it as a user would, rather than count on the window manager
        # to focus a new window by itself, which it does not always do.
        xdotool("windowactivate", "--sync", window)
        wait_for("GO to have the focus", lambda: focused_go(frame))
        # Orca 43 names GO's role "push button"; later versions say "button".
        wait_for("Orca to present the window",
                 lambda: said("Form1 frame", window_start) and
                 (said("GO push button", window_start) or said("GO button", window_start)))
        print("window opens:", log.spoken(window_start))

        message = ", ".join(RESULTS)
        for key in ("Return", "space"):
            start = len(log.lines())
            xdotool("key", "--clearmodifiers", key)
            wait_for(f"Orca to speak the results after {key}", lambda: said(message, start))
            print(f"after {key}:", log.spoken(start))
        # Orca handles a program's events in order, so the second announcement
        # comes after everything the first press caused.
        announced = [line for line in log.spoken() if message in line]
        assert len(announced) == 2, f"not one announcement a press: {announced}"
        assert not any("bad content sent to speak" in line for line in log.lines())
        assert focused_go(frame) is not None, "GO lost the focus"

        # Each value is presented with the caption that labels it: "A (0.59 ,
        # 0.348) label", where a value with no caption would be "(0.59 , ...".
        presented = review_objects(log)
        print("object review:", presented)
        for value in RESULTS:
            assert any(presents(line, value) for line in presented), f"{value!r} not presented"

        xdotool("windowactivate", "--sync", window)
        xdotool("key", "--clearmodifiers", "alt+F4")
        status = program_process.wait(timeout=PATIENCE)
        assert status == 0, f"exit status {status}"
    except AssertionError:
        if orca is not None:
            print("Orca said:", *orca.log.spoken(), sep="\n  ", file=sys.stderr)
            print("Orca's window and focus events:", *focus_events(orca.log), sep="\n  ",
                  file=sys.stderr)
        print("X focus:", x_focus(), file=sys.stderr)
        raise
    finally:
        stop(program_process, signal.SIGKILL)
        if orca is not None:
            orca.close()


if __name__ == "__main__":
    main()
