#!/usr/bin/env python3
"""Wraps PNG images in one Windows icon file (.ico).

    png_to_ico.py OUT.ico IMAGE.png...

Windows since Vista reads PNG-compressed icon images, so each PNG goes into
the icon as it is, with a directory entry that gives its size.
"""

import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG image")
    return struct.unpack(">II", data[16:24])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    images = []
    for path in sys.argv[2:]:
        with open(path, "rb") as image:
            data = image.read()
        try:
            width, height = png_size(data)
        except ValueError as error:
            sys.exit(f"png_to_ico.py: {path}: {error}")
        if width > 256 or height > 256:
            sys.exit(f"png_to_ico.py: {path}: larger than an icon can be (256 px)")
        images.append((width, height, data))

    header = struct.pack("<HHH", 0, 1, len(images))  # reserved, type 1 (icon), count
    offset = len(header) + 16 * len(images)
    entries, payload = b"", b""
    for width, height, data in images:
        # A size of 256 is written as 0; 32 bits per pixel, one plane.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        payload += data
        offset += len(data)
    with open(sys.argv[1], "wb") as out:
        out.write(header + entries + payload)


if __name__ == "__main__":
    main()
