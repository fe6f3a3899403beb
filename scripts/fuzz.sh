#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/ and runs each for SECONDS (default 60), starting from a seed corpus that the
# program's own writers and the device simulator make. Prints the executions per target; exits
# 1 when a target found something (the input is kept in build-fuzz/findings/).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Targets: session_reader config_reader value_line reply (default: all four). The corpus grows
# in build-fuzz/corpus/TARGET between runs. $ZYRN_FUZZ_BUILD_DIR builds elsewhere.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
SECONDS_PER_TARGET=${1:-60}
shift || true
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then
    TARGETS=(session_reader config_reader value_line reply)
fi

# The project's packages, clang and its libFuzzer runtime among them (Debian 12: clang 14).
"$ROOT/scripts/setup.sh" --packages-only

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DZYRN_FUZZ=ON -DZYRN_BUILD_TESTS=OFF >/dev/null
binaries=(zyrn-fuzz-seeds)
for t in "${TARGETS[@]}"; do binaries+=("fuzz_$t"); done
cmake --build "$BUILD_DIR" --target "${binaries[@]}" -- -j"${ZYRN_FUZZ_JOBS:-$(nproc)}"

"$BUILD_DIR/fuzz/zyrn-fuzz-seeds" "$BUILD_DIR/seeds"
mkdir -p "$BUILD_DIR/findings" "$BUILD_DIR/logs"

found=0
summary=()
for t in "${TARGETS[@]}"; do
    corpus=$BUILD_DIR/corpus/$t
    log=$BUILD_DIR/logs/$t.log
    mkdir -p "$corpus"
    echo "== fuzz_$t for $SECONDS_PER_TARGET s (log: $log)"
    # An input that takes seconds is a finding too: every reader must stay linear.
    dict=()
    case $t in session_reader | config_reader) dict=(-dict="$ROOT/fuzz/xml.dict") ;; esac
    status=0
    "$BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" -timeout=25 "${dict[@]}" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/findings/$t-" \
        "$corpus" "$BUILD_DIR/seeds/$t" >"$log" 2>&1 || status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ "$status" -ne 0 ] || grep -q '^==[0-9]*==ERROR\|runtime error:\|^SUMMARY:' "$log"; then
        found=1
        summary+=("fuzz_$t: FINDING after ${execs:-?} executions; see $log and $BUILD_DIR/findings/")
        grep -m 20 'ERROR\|runtime error:\|SUMMARY\|Test unit written' "$log" || tail -n 20 "$log"
    else
        summary+=("fuzz_$t: ${execs:-?} executions in $SECONDS_PER_TARGET s, no finding")
    fi
done

printf '%s\n' "${summary[@]}"
exit "$found"
