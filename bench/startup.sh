#!/usr/bin/env bash
# Start-up benchmark: the program against the floor (a bare Qt window with the
# same nine controls), alternately, on a private Xvfb display with no window
# manager. Each run is timed from launch until the window is mapped, then the
# window is closed from outside; peak resident memory comes from the kernel.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build, the linux preset's tree; 40)
set -euo pipefail
usage() { sed -n '2,/^set -/{/^set -/d;s/^# \{0,1\}//;p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-40}
probe=$build/bench/startup_probe
program=$build/app/qt/closest-points
floor=$build/bench/startup_floor
for file in "$probe" "$program" "$floor"; do
    [[ -x $file ]] || { echo "startup.sh: build $file first" >&2; exit 2; }
done

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

export LC_ALL=C.UTF-8
tools/testing/with-x bash -c '
    set -euo pipefail
    probe=$1 runs=$2 results=$3 program=$4 floor=$5
    for _ in 1 2 3; do "$probe" "$floor" >/dev/null; "$probe" "$program" >/dev/null; done
    for _ in $(seq "$runs"); do
        "$probe" "$floor" >>"$results/floor"
        "$probe" "$program" >>"$results/program"
    done' _ "$probe" "$runs" "$results" "$program" "$floor"

median() { # column file
    cut -d' ' -f"$1" "$2" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
summary() { # file -> "median_ms mean_ms median_peak_kib failures"
    echo "$(median 1 "$1") $(awk '{ s += $1 } END { printf "%.2f", s / NR }' "$1")" \
         "$(median 2 "$1") $(awk '$3 != 0 { bad++ } END { print bad + 0 }' "$1")"
}
read -r f_median f_mean f_peak f_bad < <(summary "$results/floor")
read -r p_median p_mean p_peak p_bad < <(summary "$results/program")

printf '%-16s %12s %12s %16s\n' "" "median ms" "mean ms" "median peak KiB"
printf '%-16s %12s %12s %16s\n' floor "$f_median" "$f_mean" "$f_peak"
printf '%-16s %12s %12s %16s\n' closest-points "$p_median" "$p_mean" "$p_peak"
awk -v pt="$p_median" -v ft="$f_median" -v pm="$p_peak" -v fm="$f_peak" 'BEGIN {
    printf "program over floor: wall time %+.1f%%, peak memory %+.1f%%\n", (pt / ft - 1) * 100, (pm / fm - 1) * 100 }'
if ((f_bad + p_bad)); then
    echo "startup.sh: $((f_bad + p_bad)) runs did not exit with status 0" >&2
    exit 1
fi
