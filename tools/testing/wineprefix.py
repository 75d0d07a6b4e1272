#!/usr/bin/python3
"""Wine for the tests and benchmarks, in one place: the loader for an
architecture's programs, the server that goes with it, the settings every Wine
run has, a prefix made for a build tree, a private copy of it for each test
that needs one, and the end of a prefix's server.

    wineprefix.py loader x86_64|i686  prints the path of the Wine that runs them
    wineprefix.py server WINE         prints the path of WINE's server
    wineprefix.py environment         prints the settings, one NAME=VALUE a line
    wineprefix.py make PREFIX WINE    makes PREFIX, unless it is there already
    wineprefix.py copy PREFIX COPY    makes COPY a copy of PREFIX, unless it is there already

Wine's desktop belongs to the X display it first started on, and a test may
change what is installed, so each window test works in a copy of its own. The
copy links the prefix's files, which the tests' programs only read or add to,
and copies its registry, which Wine rewrites."""

import os
import shutil
import subprocess
import sys

# What every Wine run of the tests and benchmarks has in its environment; the
# build tree's script `wine` (cmake/WinePrefix.cmake), tools/test-windows,
# bench/startup-windows.sh, with-wine, check_setup.py and make() below all read
# it here.
ENVIRONMENT = {
    # Wine's notes on what it does not implement (fixme:, err: lines) on every
    # start would bury a failing test's own output.
    "WINEDEBUG": "-all",
    # mscoree and mshtml disabled: a first start in a prefix would otherwise
    # offer to install Wine's .NET and HTML engines, which no test uses.
    # winemenubuilder disabled: a shortcut made in the prefix (the setup
    # program's) would otherwise become a menu entry of this machine's desktop.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
}


def loader(arch):
    """The Wine loader for Windows programs of arch, or None. Debian's wine64
    keeps its loader off PATH, in /usr/lib/wine. 32-bit programs need Wine's
    32-bit loader there (wine32:i386), itself an i386 program; the `wine` on
    PATH may be a launcher that picks another."""
    if arch == "x86_64":
        for name in ("wine64", "wine"):
            found = shutil.which(name) or shutil.which(name, path="/usr/lib/wine")
            if found:
                return found
        return None
    return shutil.which("wine", path="/usr/lib/wine")


def server(wine):
    """The wine server of the loader WINE: a loader talks only to the server
    of its own build, installed beside it (Debian's wine64 keeps both in
    /usr/lib/wine, off PATH)."""
    return os.path.join(os.path.dirname(wine), "wineserver")


def make(prefix, wine):
    """Makes a prefix with no display. Wine draws the windows' frames itself,
    as Windows does, rather than leaving them to an X window manager."""
    if os.path.exists(os.path.join(prefix, "system.reg")):
        return
    environment = dict(os.environ, WINEPREFIX=prefix, **ENVIRONMENT)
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
    subprocess.run([server(wine), "-k"], stderr=subprocess.DEVNULL, env=environment)
    subprocess.run([server(wine), "-w"], stderr=subprocess.DEVNULL, env=environment)


def main():
    args = sys.argv[1:]
    if args[:1] == ["loader"] and len(args) == 2 and args[1] in ("x86_64", "i686"):
        found = loader(args[1])
        if not found:
            sys.exit(f"wineprefix: no Wine for {args[1]} programs (tools/setup test installs it)")
        print(found)
    elif args[:1] == ["make"] and len(args) == 3:
        make(args[1], args[2])
    elif args[:1] == ["copy"] and len(args) == 3:
        if not os.path.exists(args[2]):
            # Made beside it and renamed, so that half a copy is never taken for one.
            partial = args[2] + ".partial"
            shutil.rmtree(partial, ignore_errors=True)
            copy(args[1], partial)
            os.rename(partial, args[2])
    elif args == ["environment"]:
        print("".join(f"{name}={value}\n" for name, value in ENVIRONMENT.items()), end="")
    elif args[:1] == ["server"] and len(args) == 2:
        print(server(args[1]))
    elif args in (["-h"], ["--help"]):
        print(__doc__.strip())
    else:
        sys.exit(__doc__.strip())


if __name__ == "__main__":
    main()
