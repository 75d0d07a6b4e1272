#!/usr/bin/env python3
"""Writes a zip again so that it depends on its entries' names and bytes alone.

    reproducible_zip.py ZIP [EPOCH]

cpack's zip lists its entries in the order the file system gave them and
keeps the builder's user and group ids and file modes. Written again: sorted
by name, each stamped EPOCH as UTC if given (else keeping its time), mode 755
for programs and 644 for the rest, no extra fields, deflated at level 9.
"""

import sys
import time
import zipfile


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    path = sys.argv[1]
    stamp = time.gmtime(int(sys.argv[2]))[:6] if len(sys.argv) == 3 else None
    with zipfile.ZipFile(path) as original:
        entries = [(info, original.read(info)) for info in original.infolist()]
    with zipfile.ZipFile(path, "w") as rewritten:
        for info, data in sorted(entries, key=lambda entry: entry[0].filename):
            entry = zipfile.ZipInfo(info.filename, stamp or info.date_time)
            entry.create_system = 3  # Unix, so that the modes below count
            mode = 0o755 if info.filename.endswith(".exe") else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            rewritten.writestr(entry, data, compresslevel=9)


if __name__ == "__main__":
    main()
