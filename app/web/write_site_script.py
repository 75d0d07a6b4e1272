#!/usr/bin/env python3
"""Writes the page, index.html, with its one script in it: the WebAssembly
program as programText, a string whose characters' codes are the program's
bytes; the functions it imports as programLibrary, from the emscripten library
files the program was linked with; and the loader, which compiles the program
from the string as the script runs, before the rest of the page is parsed.
The script is in the page, not a file of its own, because a script file costs
a request that holds up the parser (10 to 20 ms in Chromium and Firefox, a
script of one line as much as the program); the page's policy allows it by its
SHA-256 digest. The string gzips almost as small as the bytes; base64 would
add about a third.

The page comes from form_layout.py with $script and $script_source left to
fill: the script, and the policy's source for it.

The library files are written for emscripten's JavaScript, where they call its
UTF8ToString and the program's exports as _OnClick; programLibrary takes the
loader's own two as its arguments and returns the functions by name."""

import argparse
import base64
import hashlib
import re
import string
from pathlib import Path

from without_comments import without_comment_lines


def js_string(data: bytes) -> str:
    """A JavaScript string literal of one character per byte, to stand in an
    HTML script element. Only what the literal or the element cannot hold as
    itself is escaped: the quote, the backslash, the two line breaks, NUL
    (which HTML turns into U+FFFD; as \\x00 before a digit, where \\0 would be
    an octal escape) and '<' (so that nothing in it ends the element); every
    other byte, the other control characters included, stands as itself. That
    keeps the script small to parse and about as small gzipped as the bytes."""
    escapes = {'"': '\\"', "\\": "\\\\", "\n": "\\n", "\r": "\\r", "<": "\\x3C"}
    text = "".join(escapes.get(chr(byte), chr(byte)) for byte in data)
    return '"' + re.sub("\0(?=[0-9])", r"\\x00", text).replace("\0", "\\0") + '"'


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", type=Path, required=True, help="the .wasm file")
    parser.add_argument("--libraries", type=Path, nargs="+", required=True,
                        help="the emscripten library files the program was linked with")
    parser.add_argument("--loader", type=Path, required=True)
    parser.add_argument("--page", type=Path, required=True,
                        help="the page with $script and $script_source to fill")
    parser.add_argument("--output", type=Path, required=True)
    arguments = parser.parse_args()
    code = ["function programLibrary(UTF8ToString, _OnClick) {\n",
            "    const LibraryManager = { library: {} };\n",
            "    const mergeInto = Object.assign;\n"]
    code += [library.read_text(encoding="utf-8") for library in arguments.libraries]
    code += ["    return LibraryManager.library;\n}\n",
             arguments.loader.read_text(encoding="utf-8")]
    code = without_comment_lines("".join(code))
    if re.search("</script|<!--", code, re.IGNORECASE):
        raise SystemExit("write_site_script.py: the script's code would end or escape its element")
    script = ('"use strict";\n'
              f"const programText = {js_string(arguments.program.read_bytes())};\n{code}")
    digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii")
    page = string.Template(arguments.page.read_text(encoding="utf-8")).substitute(
        script=script, script_source=f"'sha256-{digest}'")
    arguments.output.write_text(page, encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
