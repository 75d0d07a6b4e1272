#!/usr/bin/env python3
"""The built program as a user meets it: started under X with a window manager,
GO pressed, the results read back through the accessibility bus as a screen
reader reads them, the announcement of each press heard on that bus, the window
closed from its keyboard shortcut.

    end_to_end.py pointer PROGRAM SCREENSHOT.png   GO pressed with the pointer
    end_to_end.py action PROGRAM                   GO pressed by its accessible action
    end_to_end.py wayland PROGRAM                  the same in a Wayland session

In a Wayland session the compositor places the window and gives the focus, so
the window's client area is checked instead of its outer bounds. How GO is
pressed and the window closed depends on what the compositor accepts from a
client that is not the program (WAYLAND_COMPOSITOR names it):
- mutter (GNOME): keys typed on a virtual keyboard of its remote-desktop
  interface, as a remote user would: Space presses the focused GO, Alt+F4
  closes the window.
- kwin (KDE): it takes input only from its own privileged clients, so GO is
  pressed by its accessible action; the window is closed by a KWin script, as
  its close button would, through KWin's scripting interface.
- weston: it takes neither, so GO is pressed by its action and the program is
  terminated.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib

DESCRIPTIONS = {"Acoords": "coordinates of A", "Bcoords": "coordinates of B",
                "ABlabel": "shortest distance AB"}
RESULTS = {"Acoords": "(0.59 , 0.348)", "Bcoords": "(1.41 , -0.348)", "ABlabel": "1.076"}
INITIAL = ["y=x^2", "y=-(x-2)^2", "shortest distance", "A", "B", "Acoords", "Bcoords", "ABlabel"]
OUTER_BOUNDS = "328x208+224+111"
# On Wayland, whatever frame is drawn around it.
CLIENT_SIZE = (320, 177)
ANNOUNCEMENT = "A (0.59 , 0.348), B (1.41 , -0.348), shortest distance 1.076"
# Each caption labels its value, and the value is labelled by its caption.
CAPTIONS = {"shortest distance": "ABlabel", "A": "Acoords", "B": "Bcoords"}
CAPTION_RELATIONS = {(caption, pyatspi.RELATION_LABEL_FOR, value)
                     for caption, value in CAPTIONS.items()} | \
                    {(value, pyatspi.RELATION_LABELLED_BY, caption)
                     for caption, value in CAPTIONS.items()}


# How long to wait for the desktop or the program, in seconds: enough for a
# loaded machine and a sanitizer build; a wait ends as soon as its event comes.
PATIENCE = 60


# Processes a wait cannot outlive: once one has ended, what is waited for can
# no longer happen, and the wait fails at once. Their output is the test's.
watched = {}


def watch(name, process):
    watched[name] = process


def wait_for(what, probe, seconds=PATIENCE):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for name, process in watched.items():
            if process.poll() is not None:
                raise AssertionError(f"{name} ended with status {process.returncode} "
                                     f"while waiting for {what}")
        while GLib.MainContext.default().iteration(False):  # delivers bus events
            pass
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def full_leak_stacks(env):
    """Under LeakSanitizer, full allocation stacks for the program. Qt's AT-SPI
    bridge keeps a copy of each key event until the accessibility registry has
    answered; when Alt+F4 ends the program before the answer to the Alt key's
    copy has come (a loaded machine), the copy is reported (88 bytes, from
    libQt6Gui). The suppression in tools/testing/lsan.supp names a frame of that stack
    that the fast unwinder does not reach through Qt's libraries."""
    if "LSAN_OPTIONS" in env:
        env["LSAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
    return env


def find_frame(program_name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == program_name:
            for child in app:
                if child is not None and child.getRoleName() == "frame" and child.name == "Form1":
                    return child
    return None


def labels(frame):
    return [child for child in frame if child.getRoleName() == "label"]


def label_texts(frame):
    return [label.name for label in labels(frame)]


def result_descriptions(frame):
    return [label.description for label in labels(frame)[5:]]


def label_relations(frame):
    found = set()
    for label in labels(frame):
        for relation in label.getRelationSet():
            kind = relation.getRelationType()
            if kind in (pyatspi.RELATION_LABEL_FOR, pyatspi.RELATION_LABELLED_BY):
                for i in range(relation.getNTargets()):
                    found.add((label.name, kind, relation.getTarget(i).name))
    return found


class Announcements:
    """What the program asks a screen reader to say: an object:announcement
    (Qt 6.8 on) or a notification that shows (older Qt)."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._on_event, "object:announcement",
                                               "object:state-changed:showing")

    def _on_event(self, event):
        if event.type == "object:announcement":
            self.heard.append(event.any_data)
        elif event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            self.heard.append(event.source.name)


def press_by_pointer(button):
    extents = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2))
    xdotool("click", "1")


def press_by_action(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    assert "Press" in names, names
    assert action.doAction(names.index("Press"))


# The session bus, held for the whole test: a service that keeps something for
# a client (mutter's remote-desktop session) drops it when the client's
# connection closes, as it does once nothing refers to it.
session_bus = None


def session_call(name, path, interface, method, parameters=None, reply_type=None):
    global session_bus
    session_bus = session_bus or Gio.bus_get_sync(Gio.BusType.SESSION)
    reply = session_bus.call_sync(name, path, interface, method, parameters,
                          GLib.VariantType(reply_type) if reply_type else None,
                          Gio.DBusCallFlags.NONE, PATIENCE * 1000, None)
    return reply.unpack() if reply_type else None


class MutterKeyboard:
    """A virtual keyboard of mutter's remote-desktop interface: its key events
    reach the focused window as a real keyboard's do."""
    NAME = "org.gnome.Mutter.RemoteDesktop"
    SHIFT, ALT, F4, SPACE = 0xffe1, 0xffe9, 0xffc1, 0x20  # X keysyms

    def __init__(self):
        self.path, = session_call(self.NAME, "/org/gnome/Mutter/RemoteDesktop", self.NAME,
                                  "CreateSession", None, "(o)")
        self._session("Start")
        # Mutter adds the keyboard to its seat at the first key, and a client
        # that met a seat without one takes the keyboard's keys only once it
        # has bound it: plug it in before the program starts, as a desktop's is.
        self.type(self.SHIFT)

    def _session(self, method, parameters=None):
        session_call(self.NAME, self.path, self.NAME + ".Session", method, parameters)

    def type(self, *keysyms):
        """Presses the keys in order, then releases them in reverse."""
        for keysym in keysyms:
            self._session("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, True)))
        for keysym in reversed(keysyms):
            self._session("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, False)))

    def close(self):
        self._session("Stop")


def kwin_close_window(caption):
    """Closes the window as its close button does, by a KWin script."""
    script = tempfile.NamedTemporaryFile("w", suffix=".js", delete=False)
    with script:
        # KWin 6 lists windows with windowList(), KWin 5 with clientList().
        script.write("for (const w of (workspace.windowList ? workspace.windowList()"
                     " : workspace.clientList()))\n"
                     f"    if (w.caption == {caption!r}) w.closeWindow();\n")
    try:
        number, = session_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                               "loadScript", GLib.Variant("(ss)", (script.name, "close")), "(i)")
        assert number >= 0, "KWin did not load the script"
        for path in (f"/Scripting/Script{number}", f"/{number}"):  # KWin 6, KWin 5
            try:
                session_call("org.kde.KWin", path, "org.kde.kwin.Script", "run")
                return
            except GLib.Error:
                continue
        raise AssertionError("KWin has no script to run")
    finally:
        os.unlink(script.name)


def xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    assert result.returncode == 0, f"xdotool {' '.join(args)}: status {result.returncode}, " \
                                   f"{result.stderr.strip()!r}"
    return result.stdout


def x_window():
    """The program's X window once it is on screen, which under a window manager
    means the manager has taken it in and will act on requests for it."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def main():
    mode, program = sys.argv[1], sys.argv[2]
    screenshot = sys.argv[3] if len(sys.argv) > 3 else None
    press = {"pointer": press_by_pointer, "action": press_by_action,
             "wayland": press_by_action}[mode]
    wayland = mode == "wayland"
    compositor = os.environ.get("WAYLAND_COMPOSITOR", "weston") if wayland else None
    env = full_leak_stacks(dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    keyboard = None
    if wayland:
        assert "DISPLAY" not in env and env.get("QT_QPA_PLATFORM") == "wayland", "not Wayland"
        if compositor == "mutter":
            keyboard = MutterKeyboard()
            press = lambda button: keyboard.type(MutterKeyboard.SPACE)
    # Listening before the program starts, so that it knows someone listens.
    announcements = Announcements()
    process = subprocess.Popen([program], env=env)
    watch("the program", process)
    try:
        frame = wait_for("the window on the accessibility bus",
                         lambda: find_frame(os.path.basename(program)))
        assert label_texts(frame) == INITIAL, label_texts(frame)
        assert result_descriptions(frame) == list(DESCRIPTIONS.values()), result_descriptions(frame)
        assert label_relations(frame) == CAPTION_RELATIONS, label_relations(frame)

        button = next(c for c in frame if c.getRoleName() in ("push button", "button"))
        assert button.name == "GO", button.name
        if wayland:
            size = lambda: tuple(frame.queryComponent().getSize())
            wait_for("the window at its design size", lambda: size() == CLIENT_SIZE)
            if keyboard:
                wait_for("GO to have the focus",
                         lambda: button.getState().contains(pyatspi.STATE_FOCUSED))
        else:
            window = wait_for("the X window", x_window)
            # Activate it as a user would, rather than count on the window manager
            # to focus a new window by itself, which it does not always do.
            xdotool("windowactivate", "--sync", window)
            wait_for("GO to have the focus",
                     lambda: button.getState().contains(pyatspi.STATE_FOCUSED))
        expected = INITIAL[:5] + list(RESULTS.values())
        for presses in (1, 2):
            press(button)
            wait_for("the results", lambda: label_texts(frame) == expected)
            wait_for(f"announcement {presses}", lambda: len(announcements.heard) >= presses)
            assert announcements.heard == [ANNOUNCEMENT] * presses, announcements.heard
        assert result_descriptions(frame) == list(DESCRIPTIONS.values()), result_descriptions(frame)
        if not wayland:
            assert button.getState().contains(pyatspi.STATE_FOCUSED), "GO lost the focus"

        if screenshot:
            subprocess.run(["import", "-window", "root", "-crop", OUTER_BOUNDS, "+repage",
                            screenshot], check=True)

        if compositor == "weston":
            process.terminate()
            status = process.wait(timeout=PATIENCE)
            assert status == -signal.SIGTERM, f"exit status {status}"
            return
        if compositor == "mutter":
            keyboard.type(MutterKeyboard.ALT, MutterKeyboard.F4)
        elif compositor == "kwin":
            kwin_close_window("Form1")
        if wayland:
            status = process.wait(timeout=PATIENCE)
            assert status == 0, f"exit status {status}"
            return

        # Close it as a user does: Alt+F4 to the focused window.
        xdotool("windowactivate", "--sync", window)
        xdotool("key", "--clearmodifiers", "alt+F4")
        status = process.wait(timeout=PATIENCE)
        assert status == 0, f"exit status {status}"
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        if keyboard:
            keyboard.close()


if __name__ == "__main__":
    main()
