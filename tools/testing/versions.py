#!/usr/bin/python3
"""The project's version, and the files that repeat it or the program's names.

    versions.py SOURCE_DIR            prints the version of project() in CMakeLists.txt
    versions.py --check SOURCE_DIR    checks every file below against it and the names

The version is set once, in the top-level project(). Files that CMake writes
from a template take it from there (@PROJECT_VERSION@); the others carry a copy
that must agree, CHANGELOG.md's newest section among them. That section's
heading, "## VERSION (YYYY-MM-DD)", dates the release: the files that carry a
date for it carry the same day. Every place a user sees the program's or its
makers' name says the same. Prints one line per check and names the file of
each that fails; the exit status is the number that failed (the Versions test).
"""

import datetime
import email.utils
import re
import sys
from pathlib import Path

PRODUCT = "Closest Points"
PUBLISHER = "Closest Points developers"
# What the installed app and the page say the program does.
SUMMARY = "The closest points on y = x² and y = −(x − 2)², found by a compass search."
FROM_PROJECT = "@PROJECT_VERSION@"


def project_version(source):
    text = (source / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"^project\(\w+ VERSION (\d+\.\d+\.\d+)\b", text, re.MULTILINE)
    if not match:
        sys.exit(f"versions.py: no project(... VERSION X.Y.Z) in {source / 'CMakeLists.txt'}")
    return match.group(1)


def release_date(source):
    """The newest section's date in CHANGELOG.md, or None if it has none."""
    text = (source / "CHANGELOG.md").read_text(encoding="utf-8")
    match = re.search(r"^## \S+ \((\d{4}-\d{2}-\d{2})\)$", text, re.MULTILINE)
    first = re.search(r"^## .*$", text, re.MULTILINE)
    return match.group(1) if match and first and match.start() == first.start() else None


def debian_day(iso_date):
    """The day as debian/changelog's trailer writes it (date -R): "Wed, 30 Dec 2026"."""
    if iso_date is None:
        return None
    day = datetime.datetime.fromisoformat(iso_date).replace(tzinfo=datetime.timezone.utc)
    return email.utils.format_datetime(day)[:16]


def expectations(version, date):
    """(file, what, pattern whose first group is the value, expected value)."""
    desktop = "app/qt/desktop/io.github.closestpoints.ClosestPoints.desktop"
    metainfo = "app/qt/desktop/io.github.closestpoints.ClosestPoints.metainfo.xml"
    resource = "app/win32/closest-points.rc.in"
    setup = "app/win32/setup/CMakeLists.txt"
    return [
        ("debian/changelog", "the top entry's version", r"\A\S+ \(([^)]+)\)", version),
        ("debian/control", "the maintainer", r"^Maintainer: (.+?) <", PUBLISHER),
        (metainfo, "the newest release", r"<release version=\"([^\"]+)\"", version),
        (metainfo, "the name", r"^  <name>(.+)</name>", PRODUCT),
        (metainfo, "the developer", r"<developer\b[^>]*>\s*<name>(.+)</name>", PUBLISHER),
        (desktop, "the name", r"^Name=(.+)$", PRODUCT),
        ("app/qt/closest-points.1", "the version on the .TH line", r"^\.TH .*\"closest-points (\S+)\"", version),
        (resource, "FileVersion", r"\"FileVersion\", \"([^\"]+)\"", FROM_PROJECT),
        (resource, "ProductVersion", r"\"ProductVersion\", \"([^\"]+)\"", FROM_PROJECT),
        (resource, "ProductName", r"\"ProductName\", \"([^\"]+)\"", PRODUCT),
        (resource, "FileDescription", r"\"FileDescription\", \"([^\"]+)\"", PRODUCT),
        (resource, "CompanyName", r"\"CompanyName\", \"([^\"]+)\"", PUBLISHER),
        # Apps & features and the Start-menu shortcut take these names.
        (setup, "the publisher", r"CPACK_PACKAGE_VENDOR \"([^\"]+)\"", PUBLISHER),
        (setup, "the displayed name", r"CPACK_NSIS_DISPLAY_NAME \"([^\"]+)\"", PRODUCT),
        ("app/web/index.html.in", "the page's version", r"<meta name=\"version\" content=\"([^\"]*)\">", FROM_PROJECT),
        ("app/web/closest-points.webmanifest", "the installed app's name", r"\"name\": \"([^\"]+)\"", PRODUCT),
        ("app/web/closest-points.webmanifest", "the installed app's description", r"\"description\": \"([^\"]+)\"", SUMMARY),
        ("app/web/index.html.in", "the page's description", r"<meta name=\"description\" content=\"([^\"]*)\">", SUMMARY),
        ("app/web/index.html.in", "the page's heading", r"<h1\b[^>]*>([^<]*)</h1>", PRODUCT),
        ("CHANGELOG.md", "the newest section", r"^## (\S+)", version),
        # The release's day, as the newest section of CHANGELOG.md gives it.
        ("CHANGELOG.md", "the newest section's date", r"^## \S+ \(([^)]*)\)", date),
        ("debian/changelog", "the top entry's day", r"^ -- .+?  (\w{3}, \d{2} \w{3} \d{4})", debian_day(date)),
        (metainfo, "the newest release's date", r"<release version=\"[^\"]+\" date=\"([^\"]+)\"", date),
        ("app/qt/closest-points.1", "the date on the .TH line", r"^\.TH \S+ \S+ (\S+)", date),
    ]


def check(source):
    version = project_version(source)
    date = release_date(source)
    print(f"CMakeLists.txt: project version {version}; CHANGELOG.md: released {date}")
    failures = 0
    for path, what, pattern, expected in expectations(version, date):
        text = (source / path).read_text(encoding="utf-8")
        match = re.search(pattern, text, re.MULTILINE)
        found = match.group(1) if match else None
        ok = found == expected
        failures += not ok
        status = "ok  " if ok else "FAIL"
        print(f"{status} {path}: {what} is {found!r}" + ("" if ok else f", expected {expected!r}"))
    return failures


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return
    args = sys.argv[1:]
    if args[:1] == ["--check"] and len(args) == 2:
        sys.exit(check(Path(args[1])))
    if len(args) == 1 and not args[0].startswith("-"):
        print(project_version(Path(args[0])))
        return
    sys.exit(__doc__.strip())


if __name__ == "__main__":
    main()
