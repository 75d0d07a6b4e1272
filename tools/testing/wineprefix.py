#!/usr/bin/env python3
"""Wine prefixes for tests: one made for a build tree, a private copy of it for
each test that needs one, and the end of a prefix's server.

    wineprefix.py make PREFIX WINE    makes PREFIX, unless it is there already

Wine's desktop belongs to the X display it first started on, and a test may
change what is installed, so each window test works in a copy of its own. The
copy links the prefix's files, which the tests' programs only read or add to,
and copies its registry, which Wine rewrites."""

import os
import shutil
import subprocess
import sys

# No .NET or HTML engine offered, and no menu entries made on this machine's
# desktop for the prefix's Start menu.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"


def make(prefix, wine):
    """Makes a prefix with no display. Wine draws the windows' frames itself,
    as Windows does, rather than leaving them to an X window manager."""
    if os.path.exists(os.path.join(prefix, "system.reg")):
        return
    environment = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES=DLL_OVERRIDES)
    environment.pop("DISPLAY", None)
    environment.pop("WAYLAND_DISPLAY", None)
    steps = [[wine, "wineboot", "--init"],
             [wine, "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Decorated", "/d", "N", "/f"]]
    try:
        for step in steps:
            run = subprocess.run(step, env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True)
            if run.returncode != 0:
                sys.exit(f"wineprefix: {' '.join(step)} failed:\n{run.stdout}")
        stop_server(wine, environment)
    except BaseException:
        # Half a prefix would be taken for a whole one next time.
        stop_server(wine, environment)
        shutil.rmtree(prefix, ignore_errors=True)
        raise


def copy(source, destination):
    subprocess.run(["cp", "-al", source, destination], check=True)
    for name in os.listdir(destination):
        if name.endswith(".reg"):
            registry = os.path.join(destination, name)
            shutil.copyfile(registry, registry + ".copy")
            os.replace(registry + ".copy", registry)


def stop_server(wine, environment=None):
    """Ends the server of the prefix ($WINEPREFIX unless environment names
    another) and its programs; the server writes the registry to the prefix's
    files as it ends."""
    wineserver = os.path.join(os.path.dirname(wine), "wineserver")
    subprocess.run([wineserver, "-k"], stderr=subprocess.DEVNULL, env=environment)
    subprocess.run([wineserver, "-w"], stderr=subprocess.DEVNULL, env=environment)


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] != "make":
        sys.exit(__doc__.strip())
    make(sys.argv[2], sys.argv[3])
