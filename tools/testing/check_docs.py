#!/usr/bin/python3
"""Checks the documentation's references: in README.md, CONTRIBUTING.md,
SECURITY.md, CHANGELOG.md and every docs/*.md under SOURCE_DIR,

- every relative link and image, [text](path), [text](path#anchor),
  ![alt](path) and [name]: path, must name a file or folder that exists,
  relative to the Markdown file;
- every anchor, #anchor in the same file or file.md#anchor in another, must
  match a heading of that file as GitHub names it (lower case, spaces to
  hyphens, punctuation other than hyphens and underscores removed, "-1", "-2"
  after repeated headings);
- every tools/... path named in a code span or code block must exist in
  SOURCE_DIR.

Absolute URLs (http:, https:, mailto: and any other scheme) are not followed.
Prints FILE:LINE: PROBLEM for each problem and exits 1, or a one-line summary
and exits 0.

    check_docs.py SOURCE_DIR
"""

import glob
import os
import re
import sys
import unicodedata
import urllib.parse

FENCE = re.compile(r"^\s*(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
# The start of an inline link or image: [text]( or ![alt](, where the text may
# hold one level of brackets (an image inside a link's text, say).
LINK_START = re.compile(r"!?\[(?:[^\[\]\n]|\[[^\[\]\n]*\])*\]\(")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:[ \t]*(\S+)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.\-]*:")
# A tools/ path, not preceded by anything that would make it part of a longer
# path or word (a URL, $PWD/tools/..., ../tools/..., mytools/).
TOOLS_PATH = re.compile(r"(?<![\w./~$:@%+\-])tools/[\w./\-*?]*")


def slug(heading_text):
    """GitHub's anchor for a heading whose rendered text is heading_text."""
    kept = []
    for char in heading_text.lower():
        category = unicodedata.category(char)
        if char in " -" or category[0] in "LMN" or category == "Pc":
            kept.append(char)
    return "".join(kept).replace(" ", "-")


def rendered(heading_source):
    """The text a heading shows: code spans' contents, links' and images' text,
    no emphasis markers or HTML tags."""
    text = re.sub(r"(`+)(.*?)\1", lambda m: m.group(2).strip(), heading_source)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    text = re.sub(r"(?<!\w)(\*{1,3}|_{1,3})(?=\S)(.+?)(?<=\S)\1(?!\w)", r"\2", text)
    return text.strip()


class Document:
    """One Markdown file: its lines, which of them are inside fenced code
    blocks, its headings' anchors, and the code spans of its other text."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as file:
            self.lines = file.read().split("\n")
        self.code_lines = self._fenced_lines()
        self.anchors = self._anchors()
        self.spans = self._code_spans()

    def _fenced_lines(self):
        code = set()
        fence = None
        for number, line in enumerate(self.lines):
            match = FENCE.match(line)
            if fence is None:
                if match:
                    fence = match.group(1)
                    code.add(number)  # the opening fence itself
            else:
                code.add(number)
                if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence) \
                        and not line.strip()[len(match.group(1)):].strip():
                    fence = None
        return code

    def _anchors(self):
        anchors = set()
        seen = {}
        previous = ""
        for number, line in enumerate(self.lines):
            text = None
            if number not in self.code_lines:
                atx = ATX_HEADING.match(line)
                if atx:
                    text = atx.group(2) or ""
                elif SETEXT_UNDERLINE.match(line) and previous.strip() and \
                        not re.match(r"^\s*([-*+>|#]|\d+[.)])", previous):
                    text = previous.strip()
            if text is not None:
                base = slug(rendered(text))
                count = seen.get(base, 0)
                seen[base] = count + 1
                anchors.add(base if count == 0 else f"{base}-{count}")
                previous = ""
            else:
                previous = line if number not in self.code_lines else ""
        return anchors

    def _code_spans(self):
        """(start offset, end offset) of each code span in the text outside
        fenced blocks, offsets into self.prose; a span may run over line
        breaks but not over a blank line."""
        prose_lines = ["" if number in self.code_lines else line
                       for number, line in enumerate(self.lines)]
        self.prose = "\n".join(prose_lines)
        spans = []
        position = 0
        runs = re.compile(r"`+")
        while True:
            opening = runs.search(self.prose, position)
            if not opening:
                break
            ticks = opening.group(0)
            closing = re.compile(r"(?<!`)" + ticks + r"(?!`)")
            blank = re.compile(r"\n[ \t]*\n")
            end = closing.search(self.prose, opening.end())
            paragraph_end = blank.search(self.prose, opening.end())
            if end and (not paragraph_end or end.start() < paragraph_end.start()):
                spans.append((opening.end(), end.start()))
                position = end.end()
            else:
                position = opening.end()  # a lone backtick run is literal text
        return spans

    def line_of(self, offset):
        return self.prose.count("\n", 0, offset) + 1

    def prose_without_code(self):
        """The text outside fenced blocks with each code span blanked, line
        breaks kept, so offsets and line numbers stay those of the file."""
        characters = list(self.prose)
        for start, end in self.spans:
            for index in range(start, end):
                if characters[index] != "\n":
                    characters[index] = " "
        return "".join(characters)


def link_targets(document):
    """(line, destination) of every inline link, image and reference definition."""
    text = document.prose_without_code()
    for match in LINK_START.finditer(text):
        destination = destination_at(text, match.end())
        if destination is not None:
            yield document.line_of(match.start()), destination
    for number, line in enumerate(text.split("\n")):
        definition = REFERENCE_DEFINITION.match(line)
        if definition:
            yield number + 1, definition.group(1).strip("<>")


def destination_at(text, start):
    """The link destination that begins at text[start], after "](", or None."""
    rest = text[start:].lstrip(" \t")
    if rest.startswith("<"):
        end = rest.find(">")
        return rest[1:end] if end > 0 else None
    depth = 0
    for index, char in enumerate(rest):
        if char == "(":
            depth += 1
        elif char == ")" and depth > 0:
            depth -= 1
        elif (char == ")" and depth == 0) or char in " \t\n":
            return rest[:index]  # the end of the link, or a title follows
    return None


def tools_paths(document):
    """(line, path) of every tools/ path in a code span or a fenced block."""
    for start, end in document.spans:
        for match in TOOLS_PATH.finditer(document.prose, start, end):
            yield document.line_of(match.start()), match.group(0)
    for number in sorted(document.code_lines):
        for match in TOOLS_PATH.finditer(document.lines[number]):
            yield number + 1, match.group(0)


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return 0
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: check_docs.py SOURCE_DIR", file=sys.stderr)
        return 2
    source = os.path.abspath(sys.argv[1])

    names = [name for name in ("README.md", "CONTRIBUTING.md", "SECURITY.md", "CHANGELOG.md")
             if os.path.isfile(os.path.join(source, name))]
    names += sorted(os.path.relpath(path, source)
                    for path in glob.glob(os.path.join(source, "docs", "*.md")))
    documents = {}

    def document(path):
        if path not in documents:
            documents[path] = Document(path)
        return documents[path]

    problems = []  # (file's index, line, text), to print in the files' order
    links = anchors = paths = 0
    for index, name in enumerate(names):
        here = os.path.join(source, name)
        doc = document(here)

        def report(line, what):
            problems.append((index, line, f"{name}:{line}: {what}"))

        for line, destination in link_targets(doc):
            if not destination or SCHEME.match(destination) or destination.startswith("//"):
                continue
            links += 1
            target, _, anchor = destination.partition("#")
            target = urllib.parse.unquote(target.split("?")[0])
            anchor = urllib.parse.unquote(anchor)
            if target.startswith("/"):
                resolved = os.path.join(source, target.lstrip("/"))
            elif target:
                resolved = os.path.normpath(os.path.join(os.path.dirname(here), target))
            else:
                resolved = here
            if target and not os.path.exists(resolved):
                report(line, f"link to {target}, which does not exist")
                continue
            if anchor and resolved.endswith(".md") and os.path.isfile(resolved):
                anchors += 1
                if anchor not in document(resolved).anchors:
                    where = "this file" if resolved == here else os.path.relpath(resolved, source)
                    report(line, f"anchor #{anchor} matches no heading of {where}")

        for line, path in tools_paths(doc):
            paths += 1
            path = path.rstrip(".")
            if re.search(r"[*?]", path):
                if not glob.glob(os.path.join(source, path)):
                    report(line, f"{path} matches nothing in the source tree")
            elif not os.path.exists(os.path.join(source, path)):
                report(line, f"{path} does not exist")

    for _, _, text in sorted(problems):
        print(text)
    if problems:
        return 1
    print(f"check_docs: {len(names)} files, {links} relative links ({anchors} with anchors) "
          f"and {paths} tools/ paths resolve")
    return 0

if __name__ == "__main__":
    sys.exit(main())
