#!/usr/bin/env bash
# Runs zyrn-cli processes on one library at once, TRIES times each, over FILES generated session
# files, and counts the tries in which everything held: every scan exits 0 without a "locked"
# stop, every search exits 0 or 1 (found or not yet), and afterwards every file is indexed.
#   a search during a first index, a loop of searches during a first index, a loop of searches
#   during a rescan that reads every file again, two scans of a new library started together,
#   two scans of an existing library (every file changed) started together.
# Usage: bench/library-processes.sh [TRIES] [FILES]   (defaults 10 and 2000; build/ first)
set -u
TRIES=${1:-10}
FILES=${2:-2000}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZYRN_BUILD_DIR:-$ROOT/build}
CLI=$BUILD/src/cli/zyrn-cli
BENCH=$BUILD/bench/zyrn-library-bench
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BENCH" --files "$FILES" --dir "$WORK" --write-only >/dev/null || exit 1
export ZYRN_DOCUMENTS=$WORK/none
LIB=$WORK/library
cli() { "$CLI" library "$@" --library "$LIB" --documents "$WORK/none"; }

# Every file indexed and nothing left to read.
all_indexed() {
    local json
    json=$(cli scan --json 2>/dev/null) || return 1
    echo "$json" | grep -q "\"files\": $FILES," &&
        echo "$json" | grep -q '"read": 0,' &&
        echo "$json" | grep -q "\"elements\": $((FILES * 53)),"
}
# Gives every file a new time, so that the next scans read them all again.
touch_all() { find "$WORK/Sessions" -name '*.ses' -exec touch -d "@$(( $(date +%s) - RANDOM ))" {} +; }
scan_ok() { [ "$1" -eq 0 ] && ! grep -q locked "$2"; }
searches_ok() { ! grep -qv '^[01]$' "$1"; }

run_case() {
    local name=$1 ok=0 try start
    start=$(date +%s.%N)
    for ((try = 1; try <= TRIES; try++)); do
        case $name in
        search-first | loop-first | two-new) rm -rf "$LIB" ;;
        loop-rescan | two-existing) [ -f "$LIB/library.sqlite" ] || cli scan "$WORK/Sessions" >/dev/null 2>&1
                                    touch_all ;;
        esac
        : >"$WORK/searches"; rm -f "$WORK/err-b"
        cli scan "$WORK/Sessions" >/dev/null 2>"$WORK/err-a" &
        local a=$!
        local b=""
        case $name in
        two-*) cli scan "$WORK/Sessions" >/dev/null 2>"$WORK/err-b" & b=$! ;;
        search-first) sleep 0.5; cli search bass >/dev/null 2>>"$WORK/err-s"; echo $? >>"$WORK/searches" ;;
        loop-*) while kill -0 $a 2>/dev/null; do
                    cli search bass >/dev/null 2>>"$WORK/err-s"; echo $? >>"$WORK/searches"
                done ;;
        esac
        wait $a; local ea=$?
        local eb=0
        [ -n "$b" ] && { wait $b; eb=$?; }
        if scan_ok $ea "$WORK/err-a" && { [ -z "$b" ] || scan_ok $eb "$WORK/err-b"; } &&
            searches_ok "$WORK/searches" && all_indexed; then
            ok=$((ok + 1))
        else
            echo "  $name try $try: scans $ea $eb, searches $(sort "$WORK/searches" | uniq -c | tr '\n' ' ')" >&2
            cat "$WORK/err-a" "$WORK/err-b" 2>/dev/null | head -3 >&2
        fi
    done
    printf '%-14s %2d of %d held (%d searches in the last try), %.1f s a try, load %s\n' \
        "$name" $ok "$TRIES" "$(wc -l <"$WORK/searches")" \
        "$(echo "($(date +%s.%N) - $start) / $TRIES" | bc -l)" "$(cut -d' ' -f1 /proc/loadavg)"
}

echo "zyrn-cli processes on one library: $FILES files, $TRIES tries each, load $(cut -d' ' -f1 /proc/loadavg)"
for name in search-first loop-first two-new two-existing loop-rescan; do
    run_case $name
done
