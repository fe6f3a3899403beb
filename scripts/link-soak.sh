#!/usr/bin/env bash
# Runs the device link against the simulator under the conditions that must never fail, each
# condition N times (default 10), with default settings, and prints how many runs passed:
#   - a device answering after 250 ms whose final "\n" comes 5 ms after the rest of a reply:
#     identify, fetch, whole-session send (with its snapshot and verification);
#   - a device pausing 1 s inside every dump: identify, fetch, whole-session send;
#   - a device answering after 1500 ms: identify, fetch, one element loaded and stored.
# A fetch must equal the device's session, a send leave the flash equal to what was sent.
# Exits 1 when any run failed. Takes about a quarter of an hour.
#
#   scripts/link-soak.sh [N] [--only CONDITION]...
#
# Builds what it needs in $ZYRN_BUILD_DIR (default build/).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_BUILD_DIR:-$ROOT/build}
ROUNDS=10
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    ROUNDS=$1
    shift
fi
cmake --build "$BUILD_DIR" -j2 --target zyrn-link-soak >/dev/null
export QT_QPA_PLATFORM=offscreen
exec "$BUILD_DIR/bench/zyrn-link-soak" --rounds "$ROUNDS" "$@"
