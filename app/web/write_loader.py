#!/usr/bin/env python3
"""Writes the page's one script: the WebAssembly program as programText, a
string whose characters' codes are the program's bytes, then the given
JavaScript files in order. The loader compiles the program from it as the
script runs, before the page is parsed: the asynchronous ways, fetching or
streaming, finish only after the browser's first layout. The string gzips
almost as small as the bytes; base64 would add about a third."""

import argparse
from pathlib import Path


def js_string(data: bytes) -> str:
    """A JavaScript string literal of one character per byte. Only what a
    string literal cannot hold as itself is escaped: the quote, the backslash
    and the two line breaks; every other byte, NUL and the other control
    characters included, stands as itself. That keeps the script small to
    parse and about as small gzipped as the bytes."""
    escapes = {'"': '\\"', "\\": "\\\\", "\n": "\\n", "\r": "\\r"}
    return '"' + "".join(escapes.get(chr(byte), chr(byte)) for byte in data) + '"'


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", type=Path, required=True, help="the .wasm file")
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("scripts", type=Path, nargs="+")
    arguments = parser.parse_args()
    parts = ['"use strict";\n\n',
             "// The WebAssembly program, one character per byte (app/web/write_loader.py).\n",
             f"const programText = {js_string(arguments.program.read_bytes())};\n\n"]
    parts += [script.read_text(encoding="utf-8") for script in arguments.scripts]
    arguments.output.write_text("".join(parts), encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
