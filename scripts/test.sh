#!/usr/bin/env bash
# Sets up (packages, build) and runs every test through ctest.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_BUILD_DIR:-$ROOT/build}
export ZYRN_BUILD_DIR=$BUILD_DIR
"$ROOT/scripts/setup.sh"
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 600
