#!/usr/bin/python3
"""Checks a release folder as tools/release writes it.

    check_release.py [--site SITE_DIR] dist/closest-points-VERSION

The folder holds exactly the release's files, each of its kind (file(1)); each
Debian package is of its architecture and version; each zip holds the
program, stripped, with LICENSE and README.txt in a folder of the zip's name;
the site archive holds the site (the same files and bytes as SITE_DIR, an
install of it, when given); the source archive is the sources of that version;
every file that carries the version carries the folder's; the archives'
entries have one time and owner root; and sha256sum -c SHA256SUMS passes over
all of them. Prints one line per check; the exit status is the number that
failed.
"""

import re
import subprocess
import sys
import tarfile
import zipfile
from pathlib import Path

import check_pe
from checks import check, finish

PROGRAM = "closest-points.exe"
DEB_ARCHITECTURES = ("amd64", "arm64", "i386")
# Architecture: what file(1) says the setup program is. Its words differ
# between releases ("PE32 executable (GUI) Intel 80386" in file 5.44, "PE32
# executable for MS Windows 4.00 (GUI), Intel i386" in 5.46), so a pattern.
WINDOWS = {
    "x86_64": r"PE32\+ executable .*\(GUI\),? x86-64",
    "i686": r"PE32 executable .*\(GUI\),? Intel (80386|i386)",
}

def utf16(text):
    """How a version resource stores a string."""
    return text.encode("utf-16-le")


def expected_files(version):
    """Each file of the release and a pattern for the start of what file(1)
    says it is."""
    name = f"closest-points-{version}"
    files = {f"closest-points_{version}_{arch}.deb": "Debian binary package" for arch in DEB_ARCHITECTURES}
    for arch, kind in WINDOWS.items():
        files[f"{name}-{arch}-setup.exe"] = kind
        files[f"{name}-{arch}.zip"] = "Zip archive data"
    files[f"{name}-web.tar.gz"] = "gzip compressed data"
    files[f"{name}.tar.gz"] = "gzip compressed data"
    files["RELEASE-NOTES.md"] = ""
    files["SHA256SUMS"] = ""
    return files


def check_files(dist, version):
    expected = expected_files(version)
    present = sorted(path.name for path in dist.iterdir())
    check(present == sorted(expected),
          "the release holds exactly its files"
          + "".join(f"; missing {name}" for name in sorted(set(expected) - set(present)))
          + "".join(f"; unexpected {name}" for name in sorted(set(present) - set(expected))))
    for name, kind in expected.items():
        if kind and (dist / name).exists():
            said = subprocess.run(["file", "-b", dist / name], capture_output=True, text=True).stdout.strip()
            check(re.match(kind, said) is not None, f"{name} is {kind}: {said}")


def check_debs(dist, version):
    for arch in DEB_ARCHITECTURES:
        deb = dist / f"closest-points_{version}_{arch}.deb"
        if not deb.exists():
            continue
        fields = subprocess.run(["dpkg-deb", "--field", deb, "Package", "Version", "Architecture"],
                                capture_output=True, text=True).stdout
        found = dict(line.split(": ", 1) for line in fields.splitlines())
        expected = {"Package": "closest-points", "Version": version, "Architecture": arch}
        check(found == expected, f"{deb.name}: {found}")


def check_windows(dist, version):
    name = f"closest-points-{version}"
    for arch, kind in WINDOWS.items():
        setup = dist / f"{name}-{arch}-setup.exe"
        if setup.exists():
            check(utf16(version) in setup.read_bytes(), f"{setup.name} carries version {version}")
        archive = dist / f"{name}-{arch}.zip"
        if not archive.exists():
            continue
        folder = archive.name.removesuffix(".zip")
        with zipfile.ZipFile(archive) as zipped:
            names = zipped.namelist()
            expected = sorted(f"{folder}/{file}" for file in ("LICENSE", "README.txt", PROGRAM))
            check(names == expected,
                  f"{archive.name} holds {', '.join(expected)}, in that order: {', '.join(names)}")
            check(len({entry.date_time for entry in zipped.infolist()}) == 1,
                  f"{archive.name}: its entries have one time")
            if names != expected:
                continue
            program = check_pe.Image(zipped.read(f"{folder}/{PROGRAM}"))
            check(program.machine == check_pe.MACHINES[arch], f"{archive.name}: the program is for {arch}")
            check(program.symbols == 0 and program.symbol_table == 0,
                  f"{archive.name}: the program is stripped")
            check(utf16(version) in program.data, f"{archive.name}: the program carries version {version}")
            readme = zipped.read(f"{folder}/README.txt").decode()
            check(f" {version} " in readme and PROGRAM in readme,
                  f"{archive.name}: README.txt names version {version} and {PROGRAM}")


def tar_members(archive):
    """Each regular file's path below the archive's top folder and its bytes,
    after checking that every entry is in that folder, owned by root and
    stamped with one time."""
    with tarfile.open(archive) as tar:
        members = tar.getmembers()
        top = archive.name.removesuffix(".tar.gz")
        check(all(m.name == top or m.name.startswith(top + "/") for m in members if m.type != tarfile.XGLTYPE),
              f"{archive.name}: everything is in {top}/")
        check(all(m.uid == 0 and m.gid == 0 for m in members), f"{archive.name}: owned by root")
        check(len({m.mtime for m in members if m.type != tarfile.XGLTYPE}) == 1,
              f"{archive.name}: every entry has one time")
        return {m.name.removeprefix(top + "/"): tar.extractfile(m).read() for m in members if m.isfile()}


def check_site(dist, version, site):
    archive = dist / f"closest-points-{version}-web.tar.gz"
    if not archive.exists():
        return
    files = tar_members(archive)
    page = files.get("index.html", b"").decode()
    check(f'<meta name="version" content="{version}">' in page, f"{archive.name}: the page's version is {version}")
    worker = files.get("service-worker.js", b"").decode()
    check(f"closest-points-{version}-" in worker, f"{archive.name}: the service worker's cache is {version}'s")
    if site:
        installed = {str(path.relative_to(site)): path.read_bytes() for path in site.rglob("*") if path.is_file()}
        check(files == installed, f"{archive.name} holds the site as installed in {site}, file for file")


def check_sources(dist, version):
    archive = dist / f"closest-points-{version}.tar.gz"
    if not archive.exists():
        return
    files = tar_members(archive)
    project = files.get("CMakeLists.txt", b"").decode()
    check(re.search(rf"^project\(\w+ VERSION {re.escape(version)}\b", project, re.MULTILINE) is not None,
          f"{archive.name}: the sources are version {version}")


def check_notes(dist, version):
    notes = dist / "RELEASE-NOTES.md"
    if notes.exists():
        lines = notes.read_text(encoding="utf-8").splitlines()
        check(lines[:1] == [f"# Closest Points {version}"] and any(line.strip() for line in lines[1:]),
              f"RELEASE-NOTES.md: the notes of {version}")


def check_sums(dist):
    sums = dist / "SHA256SUMS"
    if not sums.exists():
        return
    listed = sorted(line.split(maxsplit=1)[1].lstrip("*") for line in sums.read_text().splitlines())
    others = sorted(path.name for path in dist.iterdir() if path.name != "SHA256SUMS")
    check(listed == others, "SHA256SUMS lists every other file")
    result = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=dist,
                            capture_output=True, text=True)
    check(result.returncode == 0, "sha256sum -c SHA256SUMS passes" + (": " + result.stdout if result.returncode else ""))


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return
    args = sys.argv[1:]
    site = None
    if args[:1] == ["--site"] and len(args) == 3:
        site, args = Path(args[1]), args[2:]
    if len(args) != 1:
        sys.exit(__doc__.strip())
    dist = Path(args[0])
    match = re.fullmatch(r"closest-points-(\d+\.\d+\.\d+)", dist.resolve().name)
    if not match:
        sys.exit(f"check_release: {dist} is not named closest-points-VERSION")
    version = match.group(1)
    check_files(dist, version)
    check_debs(dist, version)
    check_windows(dist, version)
    check_site(dist, version, site)
    check_sources(dist, version)
    check_notes(dist, version)
    check_sums(dist)
    finish("check_release")


if __name__ == "__main__":
    main()
