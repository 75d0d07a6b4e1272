#!/usr/bin/env bash
# Installs a build tree into a staging folder and validates what desktops read:
# the program, its .desktop file, its AppStream metainfo, its icons and its
# manual page.
#   tools/testing/check_install.sh BUILD_DIR STAGE_DIR
set -euo pipefail
usage() { sed -n '2,/^set -/{/^set -/d;s/^# \{0,1\}//;p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac

build=$1
stage=$2
id=io.github.closestpoints.ClosestPoints

rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null

for file in bin/closest-points \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    "share/icons/hicolor/48x48/apps/$id.png" \
    share/man/man1/closest-points.1; do
    [[ -f $stage/$file ]] || { echo "FAIL: $file not installed" >&2; exit 1; }
done
[[ -x $stage/bin/closest-points ]] || { echo "FAIL: program not executable" >&2; exit 1; }
file "$stage/share/icons/hicolor/48x48/apps/$id.png" | grep -q 'PNG image data, 48 x 48' ||
    { echo "FAIL: the 48x48 icon is not a 48x48 PNG" >&2; exit 1; }

desktop-file-validate "$stage/share/applications/$id.desktop"
appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml"
# The manual page as lintian checks it: man's warnings, in a UTF-8 locale.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$stage/share/man/man1/closest-points.1" 2>&1 >/dev/null)
[[ -z $warnings ]] || { echo "FAIL: the manual page: $warnings" >&2; exit 1; }
echo "installed and valid: $stage"
