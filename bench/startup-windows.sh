#!/usr/bin/env bash
# Start-up of the Windows program under Wine against its floor, a bare Win32
# window with the same nine controls, fonts and manifest (bench/win32), on a
# private Xvfb display with no window manager. One Wine server stays up for the
# whole run (a warm Wine, as on a desktop that has run a program before); the
# program and the floor are launched alternately, each timed from launch until
# its window "Form1" is mapped and from the close (WM_DELETE_WINDOW, which Wine
# turns into WM_CLOSE) until the process has exited. Also prints the sizes of
# both executables as built and stripped.
#
#   bench/startup-windows.sh [--spread] BUILD_DIR [RUNS]
#
# BUILD_DIR is a MinGW-w64 tree configured with -DBUILD_BENCHMARKS=ON (it
# builds bench/win32's floor beside the program); RUNS defaults to 15 pairs.
# The strip tool is the tree's; Wine, its server and its settings are those of
# every Wine run (tools/testing/wineprefix.py), in a prefix of the run's own.
#
# The Wine server and each program launched run on one CPU, the highest this
# script may use: under Wine most of what a program asks of the window system
# is a request to the server, another process, and where the two run on
# different CPUs each request wakes the other CPU. On a virtual machine that
# is most of a start (about 100 to 135 ms rather than 45 here) and varies with
# where the scheduler puts them, launch by launch. On one CPU a request is a
# switch between two processes, nearer to what a system call is on Windows.
# --spread leaves them to the scheduler.
set -euo pipefail
usage() { sed -n '2,/^set -/{/^set -/d;s/^# \{0,1\}//;p}' "$0"; }
spread=
case "${1:-}" in
-h | --help) usage; exit 0 ;;
--spread) spread=1; shift ;;
esac
[[ -n ${1:-} ]] || { usage >&2; exit 2; }
cd "$(dirname "$0")/.."
build=$1
runs=${2:-15}
if [[ -n $spread ]]; then
    pin=
else
    # The last CPU of the allowed list, such as "0-14" or "0,2,5-7".
    pin="taskset -c $(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | sed 's/.*[,-]//')"
fi
strip_tool=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
case "$strip_tool" in
*x86_64-w64-mingw32-strip) arch=x86_64 ;;
*i686-w64-mingw32-strip) arch=i686 ;;
*) echo "startup-windows.sh: $build is no MinGW-w64 tree" >&2; exit 2 ;;
esac
wine=$(tools/testing/wineprefix.py loader "$arch")
program=$build/app/win32/closest-points.exe
floor=$build/bench/win32/startup_floor.exe
for file in "$program" "$floor"; do
    [[ -f $file ]] || { echo "startup-windows.sh: build $file first" >&2; exit 2; }
done

scratch=$(mktemp -d)
wineserver=$(tools/testing/wineprefix.py server "$wine")
while IFS= read -r setting; do export "$setting"; done < <(tools/testing/wineprefix.py environment)
export WINEPREFIX=$scratch/prefix
finish() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT

# The probe is the Linux one that bench/startup.sh uses; it needs libxcb alone.
c++ -std=c++20 -O2 bench/StartupProbe.cpp -lxcb -o "$scratch/startup_probe"

# Stripped copies are what is timed: the program as released.
"$strip_tool" -o "$scratch/closest-points.exe" "$program"
"$strip_tool" -o "$scratch/startup_floor.exe" "$floor"
printf '%-20s %10s %10s\n' "" "built B" "stripped B"
printf '%-20s %10s %10s\n' startup_floor.exe "$(stat -c%s "$floor")" "$(stat -c%s "$scratch/startup_floor.exe")"
printf '%-20s %10s %10s\n' closest-points.exe "$(stat -c%s "$program")" "$(stat -c%s "$scratch/closest-points.exe")"

# The prefix is made with no display; Wine's desktop then belongs to the
# benchmark's display, where its server starts.
tools/testing/wineprefix.py make "$WINEPREFIX" "$wine"

export LC_ALL=C.UTF-8
tools/testing/with-x bash -c '
    set -euo pipefail
    scratch=$1 runs=$2 wine=$3 wineserver=$4 pin=$5
    probe() { $pin "$scratch/startup_probe" --title Form1 "$wine" "$scratch/$1.exe"; }
    $pin "$wineserver" -p
    for _ in 1 2 3; do probe startup_floor >/dev/null; probe closest-points >/dev/null; done
    for _ in $(seq "$runs"); do
        probe startup_floor >>"$scratch/floor"
        probe closest-points >>"$scratch/program"
    done
    "$wineserver" -k' _ "$scratch" "$runs" "$wine" "$wineserver" "$pin"

# column file -> "median min max"
stats() {
    cut -d' ' -f"$1" "$2" | sort -n | awk '{ v[NR] = $1 }
        END { printf "%.1f %.1f %.1f\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}
echo "$runs pairs, under $(basename "$wine"), ${pin:-spread over the CPUs}; median (range) in ms:"
for column in 1 4; do
    [[ $column == 1 ]] && what="launch to window mapped" || what="close to process exit"
    read -r f_median f_min f_max < <(stats "$column" "$scratch/floor")
    read -r p_median p_min p_max < <(stats "$column" "$scratch/program")
    printf '  %-24s floor %7.1f (%.1f-%.1f)   program %7.1f (%.1f-%.1f)   ratio %.3f\n' "$what" \
        "$f_median" "$f_min" "$f_max" "$p_median" "$p_min" "$p_max" \
        "$(awk -v p="$p_median" -v f="$f_median" 'BEGIN { print p / f }')"
done
bad=$(cat "$scratch/floor" "$scratch/program" | awk '$3 != 0 { bad++ } END { print bad + 0 }')
if ((bad)); then
    echo "startup-windows.sh: $bad runs did not exit with status 0" >&2
    exit 1
fi
