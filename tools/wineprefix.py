"""Private Wine prefixes for tests: a copy of a prefix made once beforehand,
and the end of a prefix's server. Wine's desktop belongs to the X display it
first started on, and a test may change what is installed, so each test works
in a copy of its own. The copy links the prefix's files, which the tests' programs
only read or add to, and copies its registry, which Wine rewrites."""

import os
import shutil
import subprocess


def copy(source, destination):
    subprocess.run(["cp", "-al", source, destination], check=True)
    for name in os.listdir(destination):
        if name.endswith(".reg"):
            registry = os.path.join(destination, name)
            shutil.copyfile(registry, registry + ".copy")
            os.replace(registry + ".copy", registry)


def stop_server(wine):
    """Ends the server of $WINEPREFIX and its programs; the server writes the
    registry to the prefix's files as it ends."""
    wineserver = os.path.join(os.path.dirname(wine), "wineserver")
    subprocess.run([wineserver, "-k"], stderr=subprocess.DEVNULL)
    subprocess.run([wineserver, "-w"], stderr=subprocess.DEVNULL)
