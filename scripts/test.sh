#!/usr/bin/env bash
# Sets up (packages, build of everything) and runs every test through ctest, as many at once as
# the machine has cores: each test is a process of its own with its own temporary folders and
# its own simulator. A failure names the test; run it alone with
#     ctest --test-dir build -R '<name>' --output-on-failure
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_BUILD_DIR:-$ROOT/build}
export ZYRN_BUILD_DIR=$BUILD_DIR
"$ROOT/scripts/setup.sh"
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 600 -j"${ZYRN_TEST_JOBS:-$(nproc)}"
