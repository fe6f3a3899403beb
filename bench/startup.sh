#!/usr/bin/env bash
# Start-up of the librarian against a bare Qt window of the same size with the same four tabs
# (zyrn-bare-window), in pairs on the same display: the time from starting the program to the
# first paint of its window, and the peak resident memory once the events queued by then (the
# start-up sequence among them) have run. Prints every pair, the medians and the ratios
# librarian / bare window.
#
#   bench/startup.sh [PAIRS]        (default 10 pairs, after one warm-up run of each)
#
# Both programs are measured by the same probe (bench/StartupProbe.cpp), preloaded: so
# $ZYRN_STARTUP_LIBRARIAN can name the librarian of another build, an older revision's too
# (default: the one in $ZYRN_BUILD_DIR, default build/, where the script builds what it needs).
# Uses $DISPLAY; without one it runs itself under xvfb-run -a. The librarian gets a Documents
# folder of its own (made by zyrn-cli init, the warning hidden) and Qt settings of its own:
# nothing of the user's is read.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_BUILD_DIR:-$ROOT/build}
PAIRS=${1:-10}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake --build "$BUILD_DIR" --target zyrn-librarian zyrn-cli zyrn-bare-window \
        zyrn-startup-probe >/dev/null
fi
LIBRARIAN=${ZYRN_STARTUP_LIBRARIAN:-$BUILD_DIR/src/app/zyrn-librarian}
BARE=$BUILD_DIR/bench/zyrn-bare-window
PROBE=$BUILD_DIR/bench/zyrn-startup-probe.so
CLI=$BUILD_DIR/src/cli/zyrn-cli
echo "librarian: $LIBRARIAN"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zyrn-startup.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export ZYRN_DOCUMENTS=$WORK/Documents XDG_CONFIG_HOME=$WORK/config
export QT_QPA_PLATFORM=xcb
"$CLI" init --documents "$ZYRN_DOCUMENTS" >/dev/null
sed -i 's|<HideWarning>No</HideWarning>|<HideWarning>Yes</HideWarning>|' \
    "$ZYRN_DOCUMENTS/ZYRN_Files/Config.xml"

# run PROGRAM: prints "milliseconds-to-first-paint peak-kB".
run() {
    local start out
    start=${EPOCHREALTIME/[.,]/}
    out=$(LD_PRELOAD=$PROBE "$1" 2>>"$WORK/stderr")
    awk -v start="$start" '$1 == "first-paint-us" {
        printf "%.1f %d\n", ($2 - start) / 1000, $4; found = 1 }
        END { if (!found) exit 1 }' <<<"$out" || {
        echo "startup.sh: $1 printed no probe line:" >&2
        cat "$WORK/stderr" >&2
        exit 1
    }
}

run "$BARE" >/dev/null
run "$LIBRARIAN" >/dev/null
printf '%-5s %16s %16s %14s %14s\n' pair "bare ms" "librarian ms" "bare kB" "librarian kB"
: >"$WORK/pairs"
for i in $(seq "$PAIRS"); do
    # Alternate which one goes first, so that neither always finds the caches warmer.
    if ((i % 2)); then
        bare=$(run "$BARE")
        lib=$(run "$LIBRARIAN")
    else
        lib=$(run "$LIBRARIAN")
        bare=$(run "$BARE")
    fi
    read -r bare_ms bare_kb <<<"$bare"
    read -r lib_ms lib_kb <<<"$lib"
    printf '%-5s %16s %16s %14s %14s\n' "$i" "$bare_ms" "$lib_ms" "$bare_kb" "$lib_kb"
    echo "$bare_ms $lib_ms $bare_kb $lib_kb" >>"$WORK/pairs"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare_ms=$(cut -d' ' -f1 "$WORK/pairs" | median)
lib_ms=$(cut -d' ' -f2 "$WORK/pairs" | median)
bare_kb=$(cut -d' ' -f3 "$WORK/pairs" | median)
lib_kb=$(cut -d' ' -f4 "$WORK/pairs" | median)
printf '%-5s %16s %16s %14s %14s\n' median "$bare_ms" "$lib_ms" "$bare_kb" "$lib_kb"
awk -v bm="$bare_ms" -v lm="$lib_ms" -v bk="$bare_kb" -v lk="$lib_kb" 'BEGIN {
    printf "first paint: librarian / bare window = %.2f (target <= 2)\n", lm / bm
    printf "peak memory: librarian / bare window = %.2f (target <= 1.3)\n", lk / bk }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
