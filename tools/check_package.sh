#!/usr/bin/env bash
# Builds the Debian package from a copy of the sources in a temporary folder,
# checks it with lintian, installs it with apt, runs the end-to-end test against
# the installed /usr/bin/closest-points and purges it again, checking that no
# file it installed is left. Installing and purging need root (or sudo).
#   tools/check_package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
apt_get() {
    # Waits for another apt or dpkg run to finish rather than failing at once.
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "$@"
}
package_status() {
    dpkg-query -W -f='${db:Status-Status}' closest-points 2>/dev/null || echo not-installed
}

# The test ends by purging the package: it must not take away one the user installed.
if [[ $(package_status) != not-installed ]]; then
    echo "check_package: closest-points is already installed here ($(package_status))." >&2
    echo "check_package: this test installs and purges it; purge it first (apt purge closest-points)." >&2
    exit 1
fi

work=$(mktemp -d)
installed_by_us=false
cleanup() {
    if $installed_by_us; then
        apt_get purge closest-points >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# apt reads the package as its unprivileged user.
chmod 755 "$work"

# The working tree as git sees it, without build trees: dpkg-buildpackage
# writes the packages into the folder above the sources, here $work.
mkdir "$work/source"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        if [[ -e $file ]]; then printf '%s\0' "$file"; fi
    done |
    tar --null -T - -cf - | tar -C "$work/source" -xf -

# A full build, so that lintian also sees the source package; without the tests,
# which the build trees have run already.
(cd "$work/source" &&
    DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck \
        dpkg-buildpackage -us -uc >"$work/build.log" 2>&1) ||
    { tail -n 50 "$work/build.log" >&2; echo "FAIL: dpkg-buildpackage" >&2; exit 1; }

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
deb=$work/closest-points_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb
echo "check_package: lintian"
lintian --fail-on error,warning --display-info --pedantic "${deb%.deb}.changes"

# With no maintainer scripts, the files dpkg lists are all the package puts on
# the system.
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$'; then
    echo "FAIL: the package has maintainer scripts; check what they leave behind" >&2
    exit 1
fi

# What the package ships, and which of those paths (shared folders) exist already.
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\.||' -e 's|/$||' | grep .)
existing=()
for path in "${paths[@]}"; do
    if [[ -e $path ]]; then existing+=("$path"); fi
done

# Dependencies that apt brings stay, marked as automatically installed, for
# `apt autoremove` to take: other programs may need them meanwhile.
installed_by_us=true
apt_get install "$deb"

mapfile -t listed < <(dpkg -L closest-points | grep -v '^/\.$')
[[ $(printf '%s\n' "${listed[@]}" | sort) == $(printf '%s\n' "${paths[@]}" | sort) ]] ||
    { echo "FAIL: dpkg -L differs from the package's contents" >&2; exit 1; }

echo "check_package: end-to-end test of the installed program"
tools/with-x --wm /usr/bin/python3 app/qt/tests/end_to_end.py action /usr/bin/closest-points

apt_get purge closest-points
installed_by_us=false
[[ $(package_status) == not-installed ]] || { echo "FAIL: closest-points still known to dpkg" >&2; exit 1; }
left=()
for path in "${listed[@]}"; do
    if [[ -e $path ]] && ! printf '%s\n' "${existing[@]}" | grep -qxF -- "$path"; then
        left+=("$path")
    fi
done
((${#left[@]} == 0)) || { printf 'FAIL: left behind: %s\n' "${left[@]}" >&2; exit 1; }
for path in "${existing[@]}"; do
    [[ -e $path ]] || { echo "FAIL: the purge took $path, which was there before" >&2; exit 1; }
done
echo "check_package: built, lintian-clean, installed, passed end to end, purged without trace"
