#!/usr/bin/python3
"""Where a MinGW program's bytes go, from the GNU ld map of its link.

    bench/win32/map_by_object.py MAP [COUNT]

Sums the input sections placed in each output section by the object (or
archive member) they come from, and prints the COUNT largest objects (20 by
default) with their bytes in .text, .rdata, .pdata/.xdata and the rest. Make
the map by linking with -Wl,-Map,FILE; debug sections are left out, as
stripping drops them.
"""

import collections
import os
import re
import sys

# An input section: " .text  0xADDRESS  0xSIZE object", or its name alone on one
# line and the rest on the next when the name is long.
SECTION = re.compile(r"^ (\.\S+)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")
NAME_ALONE = re.compile(r"^ (\.\S+)$")
REST = re.compile(r"^\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT = re.compile(r"^(\.\S+)\s")


def column(section):
    for name in (".text", ".rdata", ".pdata", ".xdata"):
        if section == name or section.startswith(name + "$") or section.startswith(name + "."):
            return ".pdata/.xdata" if name in (".pdata", ".xdata") else name
    return "other"


def short(obj):
    match = re.search(r"([^/]+\.a)\((.+)\)$", obj)
    if match:
        return f"{match.group(1)}({match.group(2)})"
    return os.path.basename(obj)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 20
    sizes = collections.defaultdict(lambda: collections.Counter())
    output = None
    pending = None
    with open(sys.argv[1], encoding="utf-8", errors="replace") as lines:
        in_map = False
        for line in lines:
            line = line.rstrip("\n")
            if line.startswith("Linker script and memory map"):
                in_map = True
                continue
            if not in_map:
                continue
            if match := OUTPUT.match(line):
                output = match.group(1)
            if output is None or output.startswith(".debug"):
                pending = None
                continue
            if pending and (match := REST.match(line)):
                sizes[short(match.group(2))][column(output)] += int(match.group(1), 16)
                pending = None
            elif match := SECTION.match(line):
                sizes[short(match.group(3))][column(output)] += int(match.group(2), 16)
                pending = None
            else:
                pending = NAME_ALONE.match(line)
    columns = [".text", ".rdata", ".pdata/.xdata", "other"]
    print(f"{'object':44} {'total':>8} " + " ".join(f"{c:>13}" for c in columns))
    ranked = sorted(sizes.items(), key=lambda item: -sum(item[1].values()))
    for obj, counter in ranked[:count]:
        print(f"{obj[:44]:44} {sum(counter.values()):8} " +
              " ".join(f"{counter[c]:13}" for c in columns))
    total = collections.Counter()
    for counter in sizes.values():
        total.update(counter)
    print(f"{'all ' + str(len(sizes)) + ' objects':44} {sum(total.values()):8} " +
          " ".join(f"{total[c]:13}" for c in columns))
    return 0


if __name__ == "__main__":
    sys.exit(main())
