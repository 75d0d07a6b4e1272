#!/usr/bin/env python3
"""The site's text as visitors get it: without the comments, which are for the
sources' readers and would otherwise go to every visitor (in page.css, two
thirds of its gzipped bytes).

    without_comments.py IN.css OUT.css"""

import re
import sys
from pathlib import Path


def without_comment_lines(script: str) -> str:
    """A script without its lines that are only a // comment."""
    return "".join(line for line in script.splitlines(keepends=True)
                   if not line.lstrip().startswith("//"))


def without_style_comments(style: str) -> str:
    """A style sheet without its /* */ comments, each a block of whole lines, and
    without the empty lines between rules."""
    style = re.sub(r"^/\*((?!\*/).)*\*/\n", "", style, flags=re.DOTALL | re.MULTILINE)
    if "/*" in style:
        raise SystemExit("without_comments.py: a comment that does not start a line")
    return re.sub(r"\n{2,}", "\n", style).lstrip("\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.splitlines()[-1].strip())
    source, output = map(Path, sys.argv[1:])
    output.write_text(without_style_comments(source.read_text(encoding="utf-8")),
                      encoding="utf-8", newline="\n")
