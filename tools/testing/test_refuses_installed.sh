#!/usr/bin/env bash
# Checks that tools/test refuses to run where closest-points is installed
# before it installs or builds anything: it runs tools/test with a dpkg-query
# that reports the package installed, and with apt-get, dpkg, sudo and cmake
# that only note that they were called.
#     tools/testing/test_refuses_installed.sh
set -euo pipefail
usage() { sed -n '2,/^set -/{/^set -/d;s/^# \{0,1\}//;p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
cd "$(dirname "$0")/../.."

fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho installed\n' >"$fake/dpkg-query"
for command in apt-get dpkg sudo cmake; do
    printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$command" "$fake" >"$fake/$command"
done
chmod +x "$fake"/*

status=0
PATH=$fake:$PATH tools/test --cross=core >"$fake/out" 2>&1 || status=$?
failures=0
fail() { echo "FAIL: $1" >&2; failures=$((failures + 1)); }
((status == 1)) || fail "tools/test exited with $status, expected 1"
grep -q "closest-points is already installed here (installed)" "$fake/out" ||
    fail "tools/test did not say the package is installed"
[[ ! -e $fake/called ]] || fail "tools/test ran $(paste -sd, "$fake/called") before refusing"
if ((failures)); then
    sed 's/^/    /' "$fake/out" >&2
    exit 1
fi
echo "ok: tools/test refuses an installed closest-points before it installs or builds anything"
