#!/usr/bin/python3
"""The program as users get it, under Wine, on the current X display.

    check_setup.py setup WINE SETUP.exe PROGRAM.exe DRIVER.exe
    check_setup.py zip WINE ZIP PROGRAM.exe DRIVER.exe [EPOCH]

setup: in a copy of $WINEPREFIX, installs silently ("/S"); checks the program
(the same bytes as PROGRAM.exe) in Program Files of its architecture, the
Start-menu shortcut and the Apps & features entry; runs the window test
(DRIVER.exe, through tools/testing/with-wine) on the installed program; uninstalls
silently; then checks that no file, folder, shortcut or registry key of the
program is left.

zip: checks that the zip holds the program, the licence and README.txt, in a
folder of the zip's name, in the order of their names, stamped with EPOCH (UTC)
if given, and runs the window test
on the program unpacked.

Prints one line per check; the exit status is the number that failed.
Needs tools/testing on PYTHONPATH, for its helpers (the test sets it).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

import versions
import wineprefix
from checks import check, finish

SOURCES = Path(__file__).resolve().parents[3]
PROGRAM = "closest-points.exe"
DISPLAY_NAME = versions.PRODUCT
VENDOR = versions.PUBLISHER
VERSION = versions.project_version(SOURCES)
UNINSTALL_KEY = rf"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\{DISPLAY_NAME}"
VENDOR_KEY = rf"HKLM\Software\{VENDOR}"
SHORTCUT = rf"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\{DISPLAY_NAME}.lnk"
# What names the program anywhere in the registry.
NAMES = ("closest points", "closest-points")

def read(path):
    """The file's bytes, or none if there is no such file."""
    if not os.path.isfile(path):
        return b""
    with open(path, "rb") as file:
        return file.read()


def unix_path(prefix, windows_path):
    assert windows_path[:3].upper() == "C:\\"
    return os.path.join(prefix, "drive_c", *windows_path[3:].split("\\"))


def window_test(wine, driver, program_windows_path):
    """The window test of the program at that path, in a copy of $WINEPREFIX."""
    print(f"--- window test of {program_windows_path}", flush=True)
    environment = dict(os.environ, CLOSEST_POINTS_EXE=program_windows_path)
    result = subprocess.run([SOURCES / "tools" / "testing" / "with-wine", wine, driver], env=environment)
    print("---", flush=True)
    check(result.returncode == 0, f"the window test passes on {program_windows_path}")


def registry_values(wine, key, view):
    """The key's values as Windows reads them in that registry view, or None
    when there is no such key."""
    result = subprocess.run([wine, "reg", "query", key, f"/reg:{view}"],
                            capture_output=True, text=True, errors="replace")
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        match = re.match(r"\s+(.+?)\s{4}(REG_\w+)\s{4}(.*)$", line)
        if match:
            name, kind, data = match.groups()
            values[name] = int(data, 16) if kind == "REG_DWORD" else data
    return values


def files(prefix):
    root = os.path.join(prefix, "drive_c")
    found = set()
    for folder, folders, names in os.walk(root):
        for name in folders + names:
            found.add("C:\\" + os.path.relpath(os.path.join(folder, name), root).replace("/", "\\"))
    return found


def registry_files(prefix):
    return [os.path.join(prefix, name) for name in ("system.reg", "user.reg")]


def registry_keys(prefix):
    """Every key of the machine's and the user's registry, by file."""
    keys = set()
    for path in registry_files(prefix):
        with open(path, encoding="utf-8", errors="replace") as registry:
            for line in registry:
                if line.startswith("["):
                    keys.add(os.path.basename(path) + ":" + line[:line.rfind("]") + 1])
    return keys


def registry_mentions(prefix):
    """Keys and values that name the program."""
    mentions = []
    for path in registry_files(prefix):
        key = ""
        with open(path, encoding="utf-8", errors="replace") as registry:
            for line in registry:
                if line.startswith("["):
                    key = line.strip()
                if any(name in line.lower() for name in NAMES):
                    mentions.append(f"{os.path.basename(path)} {key}: {line.strip()}")
    return mentions


def deleted_at_restart(prefix):
    """The files Windows is to delete at its next start
    (PendingFileRenameOperations pairs with an empty new name)."""
    with open(os.path.join(prefix, "system.reg"), encoding="utf-8", errors="replace") as registry:
        for line in registry:
            if line.startswith('"PendingFileRenameOperations"='):
                text = line.split(":", 1)[1].strip().strip('"').replace("\\\\", "\\")
                pairs = text.split("\\0")
                return {pairs[i].removeprefix("\\??\\").lower()
                        for i in range(0, len(pairs) - 1, 2) if pairs[i + 1] == ""}
    return set()


def check_setup(wine, setup, built_program, driver):
    scratch = tempfile.mkdtemp()
    prefix = os.path.join(scratch, "prefix")
    try:
        wineprefix.copy(os.environ["WINEPREFIX"], prefix)
        os.environ["WINEPREFIX"] = prefix
        run_setup(wine, prefix, setup, built_program, driver)
    finally:
        wineprefix.stop_server(wine)
        shutil.rmtree(scratch)


def run_setup(wine, prefix, setup, built_program, driver):
    built_bytes = read(built_program)
    wow64 = os.path.isdir(os.path.join(prefix, "drive_c", "windows", "syswow64"))
    pe_header = int.from_bytes(built_bytes[0x3C:0x40], "little")
    is_32_bit = built_bytes[pe_header + 4:pe_header + 6] == b"\x4c\x01"  # i386
    # A 32-bit program on 64-bit Windows: the 32-bit Program Files and registry view.
    program_files = "C:\\Program Files (x86)" if is_32_bit and wow64 else "C:\\Program Files"
    view = 32 if is_32_bit else 64
    folder = rf"{program_files}\{DISPLAY_NAME}"
    installed = rf"{folder}\{PROGRAM}"
    uninstaller = rf"{folder}\Uninstall.exe"

    files_before = files(prefix)
    keys_before = registry_keys(prefix)
    check(not registry_mentions(prefix), "nothing in the registry names the program before")

    setup_windows = "Z:" + os.path.abspath(setup).replace("/", "\\")
    check(subprocess.run([wine, setup_windows, "/S"]).returncode == 0, "silent install ends with 0")
    wineprefix.stop_server(wine)

    check(read(unix_path(prefix, installed)) == built_bytes, f"{installed} is the program built")
    shortcut_path = unix_path(prefix, SHORTCUT)
    shortcut = read(shortcut_path)
    # A shell link holds its target's path, in the ANSI code page or UTF-16.
    check(installed.encode("latin-1") in shortcut or installed.encode("utf-16-le") in shortcut,
          f"the shortcut {SHORTCUT} starts {installed}")
    new_files = files(prefix) - files_before
    check(new_files == {folder, installed, uninstaller, SHORTCUT},
          "the setup program adds the folder, the program, the uninstaller and the shortcut: "
          + ", ".join(sorted(new_files)))

    entry = registry_values(wine, UNINSTALL_KEY, view) or {}
    print(f"Apps & features ({UNINSTALL_KEY}, {view}-bit view):", flush=True)
    for name, value in sorted(entry.items()):
        print(f"    {name} = {value!r}", flush=True)
    size_kib = (len(built_bytes) + 1023) // 1024
    for name, expected in [
        ("DisplayName", DISPLAY_NAME),
        ("DisplayVersion", VERSION),
        ("Publisher", VENDOR),
        ("DisplayIcon", installed),
        ("InstallLocation", folder),
        ("UninstallString", f'"{uninstaller}"'),
        ("QuietUninstallString", f'"{uninstaller}" /S'),
        ("EstimatedSize", size_kib),
    ]:
        check(entry.get(name) == expected, f"Apps & features {name} is {expected!r}")
    check(registry_values(wine, VENDOR_KEY, view) is None, f"no {VENDOR_KEY} key")
    wineprefix.stop_server(wine)

    window_test(wine, driver, installed)

    # The uninstaller copies itself to the user's Temp folder and runs from
    # there, so that it can remove its own file: the server ends once the copy has.
    check(subprocess.run([wine, uninstaller, "/S"]).returncode == 0, "silent uninstall ends with 0")
    subprocess.run([wineprefix.server(wine), "-w"])

    # What is left: only that copy, which Windows deletes at its next start.
    # (Wine's next start is one, so this is read before Wine runs again.)
    left = files(prefix) - files_before
    pending = deleted_at_restart(prefix)
    check(all(path.lower() in pending for path in left),
          "no file or folder left but the uninstaller's copy, deleted at the next start: "
          + (", ".join(sorted(left)) or "none"))
    check(not os.path.exists(unix_path(prefix, folder)), f"{folder} removed")
    check(not os.path.exists(shortcut_path), f"{SHORTCUT} removed")
    new_keys = registry_keys(prefix) - keys_before
    check(not new_keys, "no registry key added: " + (", ".join(sorted(new_keys)) or "none"))
    mentions = registry_mentions(prefix)
    check(not mentions, "nothing in the registry names the program: " + ("; ".join(mentions) or "none"))
    check(registry_values(wine, UNINSTALL_KEY, view) is None, f"no {UNINSTALL_KEY} key left")
    check(registry_values(wine, VENDOR_KEY, view) is None, f"no {VENDOR_KEY} key left")


def check_zip(wine, archive, built_program, driver, epoch):
    folder = os.path.basename(archive).removesuffix(".zip")
    with zipfile.ZipFile(archive) as zipped:
        entries = zipped.infolist()
        names = [entry.filename for entry in entries]
        expected = sorted(f"{folder}/{name}" for name in (PROGRAM, "LICENSE", "README.txt"))
        check(names == expected, f"the zip holds {', '.join(expected)}, in that order: {', '.join(names)}")
        def member(name):
            path = f"{folder}/{name}"
            return zipped.read(path) if path in names else b""
        check(member("LICENSE") == read(os.path.join(SOURCES, "LICENSE")),
              "its LICENSE is the sources' LICENSE")
        readme = member("README.txt").decode()
        check(f"{DISPLAY_NAME} {VERSION} " in readme and PROGRAM in readme,
              f"its README.txt names {DISPLAY_NAME} {VERSION} and {PROGRAM}")
        if epoch is not None:
            # Zip times have no time zone (these are UTC), in steps of 2 s.
            stamp = time.gmtime(epoch - epoch % 2)[:6]
            check(all(entry.date_time == stamp for entry in entries),
                  f"its entries are stamped {time.strftime('%Y-%m-%d %H:%M:%S', stamp + (0, 0, -1))}")
        scratch = tempfile.mkdtemp()
        try:
            zipped.extractall(scratch)
            unpacked = os.path.join(scratch, folder, PROGRAM)
            check(read(unpacked) == read(built_program),
                  "the unpacked program is the program built")
            window_test(wine, driver, "Z:" + unpacked.replace("/", "\\"))
        finally:
            shutil.rmtree(scratch)


def main():
    args = sys.argv[1:]
    if args[:1] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return
    if len(args) < 5 or args[0] not in ("setup", "zip"):
        sys.exit(__doc__.strip())
    if not os.environ.get("WINEPREFIX"):
        sys.exit("check_setup: WINEPREFIX names no prefix to copy (a Windows build tree's tests have one)")
    os.environ.update(wineprefix.ENVIRONMENT)
    mode, wine, package, built_program, driver = args[:5]
    if mode == "setup":
        check_setup(wine, package, built_program, driver)
    else:
        check_zip(wine, package, built_program, driver, int(args[5]) if len(args) > 5 else None)
    finish("check_setup")


if __name__ == "__main__":
    main()
