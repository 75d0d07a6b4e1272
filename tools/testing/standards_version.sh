#!/usr/bin/env bash
# Sets debian/control's Standards-Version, in a copy of the sources, to the
# newest the build machine's Debian release knows. debian/control names the
# current Policy (Debian 13's), which the package meets; Debian 12's lintian
# knows Policy up to 4.6.2 and warns of any newer version. RELEASE, when given,
# is the release to build on rather than the machine's own.
#   tools/testing/standards_version.sh SOURCE_DIR [RELEASE]
set -euo pipefail
usage() { sed -n '2,/^set -/{/^set -/d;s/^# \{0,1\}//;p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac

source_dir=${1:?usage: standards_version.sh SOURCE_DIR}
case "${2:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}" in
bookworm) sed -i 's/^Standards-Version: .*/Standards-Version: 4.6.2/' "$source_dir/debian/control" ;;
esac
