#!/usr/bin/python3
"""Checks a built executable for Debian's hardening: what the ELF file shows
(PIE, full RELRO, immediate binding, the stack protector) and, for what leaves
no reliable mark in the file, the compile command of every source it is built
from (fortification, format checks). Sources outside SOURCE_DIR are not the
program's: a cross build compiles GoogleTest from Debian's sources for its tests.

    check_hardening.py EXECUTABLE COMPILE_COMMANDS_JSON SOURCE_DIR
"""

import json
import os
import subprocess
import sys

COMPILE_FLAGS = ["-D_FORTIFY_SOURCE=2", "-fstack-protector-strong", "-Wformat",
                 "-Werror=format-security", "-fPIC"]


def readelf(*args):
    return subprocess.run(["readelf", "-W", *args], check=True, capture_output=True,
                          text=True).stdout


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    executable, compile_commands = sys.argv[1], sys.argv[2]
    source_dir = os.path.join(os.path.realpath(sys.argv[3]), "")
    failures = []

    header, segments, dynamic, symbols = (readelf("-h", executable), readelf("-l", executable),
                                          readelf("-d", executable), readelf("--dyn-syms", executable))
    if "DYN (Position-Independent Executable file)" not in header and "PIE" not in dynamic:
        failures.append("not a position-independent executable")
    if "GNU_RELRO" not in segments:
        failures.append("no RELRO segment")
    if "BIND_NOW" not in dynamic and not any("FLAGS_1" in l and "NOW" in l for l in dynamic.splitlines()):
        failures.append("no immediate binding (partial RELRO only)")
    if "__stack_chk_fail" not in symbols:
        failures.append("no stack protector")

    with open(compile_commands) as file:
        commands = json.load(file)
    if not commands:
        failures.append("no compile commands")
    for entry in commands:
        source = os.path.realpath(os.path.join(entry.get("directory", ""), entry["file"]))
        if not source.startswith(source_dir):
            continue
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        missing = [flag for flag in COMPILE_FLAGS if flag not in command.split()]
        if missing:
            failures.append(f"{entry['file']}: built without {' '.join(missing)}")

    for failure in failures:
        print(f"FAIL: {failure}")
    print(f"{'hardened' if not failures else 'not hardened'}: {executable}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
