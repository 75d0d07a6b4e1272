#!/usr/bin/env bash
# Installs a build tree into a staging folder and validates what desktops read:
# the program, its .desktop file, its AppStream metainfo and its icons.
#   tools/check_install.sh BUILD_DIR STAGE_DIR
set -euo pipefail

build=$1
stage=$2
id=io.github.closestpoints.ClosestPoints

rm -rf "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null

for file in bin/closest-points \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    "share/icons/hicolor/48x48/apps/$id.png"; do
    [[ -f $stage/$file ]] || { echo "FAIL: $file not installed" >&2; exit 1; }
done
[[ -x $stage/bin/closest-points ]] || { echo "FAIL: program not executable" >&2; exit 1; }
file "$stage/share/icons/hicolor/48x48/apps/$id.png" | grep -q 'PNG image data, 48 x 48' ||
    { echo "FAIL: the 48x48 icon is not a 48x48 PNG" >&2; exit 1; }

desktop-file-validate "$stage/share/applications/$id.desktop"
appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml"
echo "installed and valid: $stage"
