#!/usr/bin/env bash
# Kills `zyrn-cli fetch FILE` with SIGKILL at random moments while it replaces an existing session
# file, N times (default 200), against the device simulator. After every kill FILE must hold a
# whole session: the old one or the new one, never nothing and never a part. Prints how many
# kills landed, what FILE held after them, and exits 1 on the first damaged file.
#
#   scripts/kill-test.sh [N]
#
# Uses $ZYRN_CLI and $ZYRN_SIM, else the programs in $ZYRN_BUILD_DIR (default build/).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_BUILD_DIR:-$ROOT/build}
CLI=${ZYRN_CLI:-$BUILD_DIR/src/cli/zyrn-cli}
SIM=${ZYRN_SIM:-$BUILD_DIR/sim/zyrn-sim}
KILLS=${1:-200}

for program in "$CLI" "$SIM"; do
    if [ ! -x "$program" ]; then
        echo "kill-test: $program is missing; build first (scripts/setup.sh)." >&2
        exit 2
    fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zyrn-kill-test.XXXXXX")
SIM_PID=""
cleanup() {
    if [ -n "$SIM_PID" ]; then
        kill "$SIM_PID" 2>/dev/null || true
        wait "$SIM_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
export ZYRN_DOCUMENTS=$WORK/Documents QT_QPA_PLATFORM=offscreen

# The simulator answers at once but sends its replies in small pieces, so that a fetch lasts long
# enough for kills to land in every phase of it.
"$SIM" --fragment 64 --gap 1 >"$WORK/sim.out" 2>"$WORK/sim.err" &
SIM_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/sim.out" ] && break
    sleep 0.05
done
PORT=$(head -n 1 "$WORK/sim.out")
if [ -z "$PORT" ]; then
    echo "kill-test: the simulator printed no port" >&2
    exit 2
fi

FILE=$WORK/session.ses
fetch() { "$CLI" fetch "$FILE" --port "$PORT" >/dev/null 2>>"$WORK/cli.err"; }
whole() { "$CLI" check "$FILE" >/dev/null 2>&1; }

# The first fetch makes the existing file and tells how long an undisturbed fetch takes.
start=$(date +%s%N)
fetch || { echo "kill-test: the first fetch failed:" >&2; cat "$WORK/cli.err" >&2; exit 2; }
fetch
took_ms=$((($(date +%s%N) - start) / 2000000))
echo "kill-test: an undisturbed fetch takes about $took_ms ms; $KILLS kills follow"

landed=0 old=0 new=0 leftovers=0
for i in $(seq "$KILLS"); do
    cp "$FILE" "$WORK/before.ses"
    # Every other kill at a moment anywhere in the fetch, the others near its usual end, where
    # the file is written; a little beyond the end included.
    if ((i % 2)); then
        delay_ms=$((RANDOM * RANDOM % (took_ms * 11 / 10 + 1)))
    else
        delay_ms=$((took_ms * 8 / 10 + RANDOM % (took_ms * 3 / 10 + 1)))
    fi
    fetch &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    if kill -9 "$pid" 2>/dev/null; then
        landed=$((landed + 1))
    fi
    wait "$pid" 2>/dev/null || true

    if [ ! -f "$FILE" ]; then
        echo "kill-test: kill $i after $delay_ms ms left no file" >&2
        exit 1
    fi
    if cmp -s "$FILE" "$WORK/before.ses"; then
        old=$((old + 1))
    elif whole; then
        new=$((new + 1))
    else
        echo "kill-test: kill $i after $delay_ms ms left a damaged file:" >&2
        "$CLI" check "$FILE" >&2 || true
        exit 1
    fi
    # A kill between creating and renaming the temporary file leaves it behind.
    for temp in "$WORK"/.session.ses.tmp-* "$WORK"/.session.bak.tmp-*; do
        if [ -e "$temp" ]; then
            leftovers=$((leftovers + 1))
            rm -f "$temp"
        fi
    done
done

echo "kill-test: $KILLS kills, $landed while zyrn-cli was running; the file held the old session" \
     "$old times and the new one $new times, never nothing or a part" \
     "($leftovers temporary files left behind by kills)"
