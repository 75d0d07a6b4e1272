#!/usr/bin/env bash
# The Debian packages, the Debian way, on the build machine's architecture and
# cross-built for arm64 and i386:
#   - built from a copy of the sources (tools/testing/build_package.sh),
#   - checked with lintian,
#   - compared: each package ships the same files as the build machine's,
#   - installed and tested by autopkgtest (debian/tests), a foreign architecture
#     under qemu-user, and the build machine's again in a clean testbed made
#     for the run (a chroot of Essential packages and apt),
#   - purged, checking that no file it installed is left.
# Installing and purging need root (or sudo). It refuses to run while
# closest-points is installed, which its purge would take away; tools/test asks
# that first, before it builds anything.
#   tools/testing/check_package.sh [ARCH...]    (default: the build machine's, arm64, i386)
#   tools/testing/check_package.sh --refuse-installed    only that first check
set -euo pipefail
usage() { sed -n '2,/^set -/{/^set -/d;s/^# \{0,1\}//;p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
cd "$(dirname "$0")/../.."

package_status() {
    dpkg-query -W -f='${db:Status-Status}' closest-points 2>/dev/null || echo not-installed
}
# Each test ends by purging the package: it must not take away one the user installed.
if [[ $(package_status) != not-installed ]]; then
    echo "check_package: closest-points is already installed here ($(package_status))." >&2
    echo "check_package: this test installs and purges it; purge it first (apt purge closest-points)." >&2
    exit 1
fi
if [[ ${1:-} == --refuse-installed ]]; then exit 0; fi

host=$(dpkg --print-architecture)
architectures=("$@")
if ((${#architectures[@]} == 0)); then
    architectures=("$host")
    for arch in arm64 i386; do
        [[ $arch == "$host" ]] || architectures+=("$arch")
    done
fi
# The emulator a package of another architecture runs under. It is used even
# where the machine could run i386 itself: not every amd64 kernel does.
declare -A emulators=([amd64]=qemu-x86_64 [arm64]=qemu-aarch64 [i386]=qemu-i386)

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
apt_get() {
    # Waits for another apt or dpkg run to finish rather than failing at once.
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "$@"
}
# A .deb's files as "mode owner/group path", without sizes and dates.
contents() {
    dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }'
}

work=$(mktemp -d)
# The clean testbed's /proc is unmounted before the testbed is removed.
remove_testbed() {
    if mountpoint -q "$work/testbed/proc"; then as_root umount "$work/testbed/proc"; fi
    as_root rm -rf --one-file-system "$work/testbed"
}
cleanup() {
    if [[ $(package_status) != not-installed ]]; then
        apt_get purge closest-points >/dev/null || true
    fi
    remove_testbed
    as_root rm -rf --one-file-system "$work"
}
trap cleanup EXIT
# apt reads the packages as its unprivileged user.
chmod 755 "$work"

# The working tree as git sees it, without build trees: dpkg-buildpackage
# writes the packages into the folder above the sources, here $work.
mkdir "$work/source"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        if [[ -e $file ]]; then printf '%s\0' "$file"; fi
    done |
    tar --null -T - -cf - | tar -C "$work/source" -xf -

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
for arch in "${architectures[@]}"; do
    SECONDS=0
    # The build machine's package comes with its source package, so that
    # lintian sees both.
    tools/testing/build_package.sh "$work/source" "$arch"
    echo "check_package: $arch: built in ${SECONDS} s; lintian"
    lintian --fail-on error,warning --display-info --pedantic "$work/closest-points_${version}_$arch.changes"
done

# The same files, modes and owners on every architecture.
reference=$work/closest-points_${version}_${architectures[0]}.deb
for arch in "${architectures[@]:1}"; do
    deb=$work/closest-points_${version}_$arch.deb
    if ! diff -u --label "${architectures[0]}" --label "$arch" \
        <(contents "$reference") <(contents "$deb"); then
        echo "FAIL: the $arch package's contents differ from the ${architectures[0]} one's" >&2
        exit 1
    fi
    echo "check_package: $arch ships the same $(contents "$deb" | wc -l) entries as ${architectures[0]}"
done

for arch in "${architectures[@]}"; do
    SECONDS=0
    deb=$work/closest-points_${version}_$arch.deb
    # With no maintainer scripts, the files dpkg lists are all the package puts
    # on the system.
    if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$'; then
        echo "FAIL: the package has maintainer scripts; check what they leave behind" >&2
        exit 1
    fi
    # Which of the package's paths (shared folders) exist already.
    mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\.||' -e 's|/$||' | grep .)
    existing=()
    for path in "${paths[@]}"; do
        if [[ -e $path ]]; then existing+=("$path"); fi
    done

    # autopkgtest installs the package and its tests' dependencies with apt on
    # this machine (the null testbed) and runs debian/tests from the sources.
    environment=()
    if [[ $arch != "$host" ]]; then
        environment=(--env="CLOSEST_POINTS_EMULATOR=${emulators[$arch]}")
    fi
    as_root autopkgtest "${environment[@]}" "$deb" "$work/source" -- null ||
        { echo "FAIL: autopkgtest of the $arch package" >&2; exit 1; }
    # The build machine's package again as Debian's CI tests it: in a testbed
    # made for the run, of this release, with Essential packages and apt alone
    # and the test's dependencies installed without Recommends, so that the
    # test passes only with what debian/tests/control names. The testbed is a
    # chroot rather than autopkgtest's unshare one, as the kernel refuses user
    # namespaces inside a chroot, where CI's Debian 13 leg runs.
    if [[ $arch == "$host" ]]; then
        release=$(. /etc/os-release && echo "$VERSION_CODENAME")
        testbed=$work/testbed
        testbed_seconds=$SECONDS
        as_root mmdebstrap --quiet --variant=apt "$release" "$testbed" \
            "${DEBIAN_MIRROR:-http://deb.debian.org/debian}" ||
            { echo "FAIL: could not make a $release testbed" >&2; exit 1; }
        as_root mount -t proc proc "$testbed/proc"
        # -U: the testbed's package lists, which mmdebstrap leaves out, first.
        as_root autopkgtest -U "$deb" "$work/source" -- chroot "$testbed" ||
            { echo "FAIL: autopkgtest of the $arch package in a clean $release testbed" >&2; exit 1; }
        remove_testbed
        echo "check_package: $arch: passed end to end in a clean $release testbed in $((SECONDS - testbed_seconds)) s"
    fi
    [[ $(package_status) == installed ]] ||
        { echo "FAIL: the $arch package is not installed after its test" >&2; exit 1; }

    # Dependencies that apt brought stay, marked as automatically installed,
    # for `apt autoremove` to take: other programs may need them meanwhile.
    apt_get purge closest-points
    [[ $(package_status) == not-installed ]] || { echo "FAIL: closest-points still known to dpkg" >&2; exit 1; }
    left=()
    for path in "${paths[@]}"; do
        if [[ -e $path ]] && ! printf '%s\n' "${existing[@]}" | grep -qxF -- "$path"; then
            left+=("$path")
        fi
    done
    ((${#left[@]} == 0)) || { printf 'FAIL: left behind: %s\n' "${left[@]}" >&2; exit 1; }
    for path in "${existing[@]}"; do
        [[ -e $path ]] || { echo "FAIL: the purge took $path, which was there before" >&2; exit 1; }
    done
    echo "check_package: $arch: installed, passed end to end, purged without trace in ${SECONDS} s"
done
