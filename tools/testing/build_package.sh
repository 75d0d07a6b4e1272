#!/usr/bin/env bash
# Builds the Debian package for one architecture from a copy of the sources,
# the Debian way: the build machine's with its source package, any other
# cross-built, binary-only, without tests (-a ARCH -Pcross,nocheck). The unit
# tests run in the build trees instead. dpkg-buildpackage writes the package
# into the folder above the sources, and its log beside it (build-ARCH.log).
# The copy's Standards-Version is set to the build machine's release's
# (tools/testing/standards_version.sh).
#   tools/testing/build_package.sh SOURCE_DIR ARCH
set -euo pipefail
usage() { sed -n '2,/^set -/{/^set -/d;s/^# \{0,1\}//;p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac

source_dir=${1:?usage: build_package.sh SOURCE_DIR ARCH}
arch=${2:?usage: build_package.sh SOURCE_DIR ARCH}
log=$(dirname "$source_dir")/build-$arch.log
"$(dirname "$0")/standards_version.sh" "$source_dir"

if [[ $arch == "$(dpkg --print-architecture)" ]]; then
    build=(dpkg-buildpackage -us -uc)
else
    build=(dpkg-buildpackage -us -uc -B -a "$arch" -Pcross,nocheck)
fi
(cd "$source_dir" &&
    DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck \
        "${build[@]}" >"$log" 2>&1) ||
    { tail -n 50 "$log" >&2; echo "FAIL: ${build[*]}" >&2; exit 1; }
