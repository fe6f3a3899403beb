#!/usr/bin/env bash
# Build and test times of one revision from a fresh clone, without ccache: wall-clock and CPU
# time (user + system of every process) of
#   configure   cmake, as scripts/setup.sh configures build/
#   programs    zyrn-librarian, zyrn-cli and zyrn-sim (what scripts/run.sh --simulator builds)
#   rest        everything else: the test programs, benchmarks, package files
#   tests       the revision's own scripts/test.sh on that build (its build step has nothing
#               left to do; fuzz_smoke builds its instrumented libraries here)
#
#   bench/build-times.sh [REV]        (default HEAD; e.g. main, a commit, a tag)
#
# Compare two revisions on a quiet machine, one after the other:
#   bench/build-times.sh main && bench/build-times.sh HEAD
# $ZYRN_BENCH_JOBS sets the build's jobs (default: nproc). Needs the packages of
# scripts/setup.sh. The clone lives in a temporary folder that is removed at the end.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
REV=${1:-HEAD}
JOBS=${ZYRN_BENCH_JOBS:-$(nproc)}

SHA=$(git -C "$ROOT" rev-parse --verify "$REV^{commit}")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zyrn-build-times.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
SRC=$WORK/src
BUILD=$SRC/build

git clone --quiet --no-checkout "$ROOT" "$SRC"
git -C "$SRC" checkout --quiet "$SHA"
echo "revision: $REV = $(git -C "$SRC" log -1 --format='%h %s')"
echo "machine: $(nproc) cores, $JOBS jobs; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Every compiler call is a real one.
export CCACHE_DISABLE=1

TIMEFORMAT='%R %U %S'
results=()
# phase NAME COMMAND...: runs COMMAND with its output in a log, records its times.
phase() {
    local name=$1 times
    shift
    if ! times=$({ time "$@" >"$WORK/$name.log" 2>&1; } 2>&1); then
        echo "build-times.sh: $name failed; the end of its log:" >&2
        tail -n 40 "$WORK/$name.log" >&2
        exit 1
    fi
    read -r wall user sys <<<"$times"
    results+=("$(awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" \
        'BEGIN { printf "%-10s %10.1f %10.1f", n, w, u + s }')")
    echo "${results[-1]}"
}

printf '%-10s %10s %10s\n' phase "wall s" "cpu s"
phase configure cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase programs cmake --build "$BUILD" -j"$JOBS" --target zyrn-librarian zyrn-cli zyrn-sim
phase rest cmake --build "$BUILD" -j"$JOBS"
phase tests env ZYRN_BUILD_DIR="$BUILD" bash "$SRC/scripts/test.sh"

grep -E '^[0-9]+% tests passed|tests failed' "$WORK/tests.log" || true
awk '{ w += $2; c += $3 } END { printf "%-10s %10.1f %10.1f  (configure + programs + rest)\n",
    "build", w, c }' < <(printf '%s\n' "${results[@]:0:3}")
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
