#!/usr/bin/env python3
"""Writes the page's one script, main.js: the WebAssembly program as
programText, a string whose characters' codes are the program's bytes; the
functions it imports as programLibrary, from the emscripten library files the
program was linked with; and the loader, which compiles the program from the
string as the script runs, before the page is parsed: the asynchronous ways,
fetching or streaming, finish only after the browser's first layout. The
string gzips almost as small as the bytes; base64 would add about a third.

The library files are written for emscripten's JavaScript, where they call its
UTF8ToString and the program's exports as _OnClick; programLibrary takes the
loader's own two as its arguments and returns the functions by name."""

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
    parser.add_argument("--libraries", type=Path, nargs="+", required=True,
                        help="the emscripten library files the program was linked with")
    parser.add_argument("--loader", type=Path, required=True)
    parser.add_argument("--output", type=Path, required=True)
    arguments = parser.parse_args()
    parts = ['"use strict";\n\n',
             "// The WebAssembly program, one character per byte (app/web/write_site_script.py).\n",
             f"const programText = {js_string(arguments.program.read_bytes())};\n\n",
             "// The functions the program imports, by name.\n",
             "function programLibrary(UTF8ToString, _OnClick) {\n",
             "    const LibraryManager = { library: {} };\n",
             "    const mergeInto = Object.assign;\n"]
    parts += [library.read_text(encoding="utf-8") for library in arguments.libraries]
    parts += ["    return LibraryManager.library;\n}\n\n",
              arguments.loader.read_text(encoding="utf-8")]
    arguments.output.write_text("".join(parts), encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
