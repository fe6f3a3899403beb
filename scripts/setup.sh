#!/usr/bin/env bash
# Installs the Debian packages the librarian needs (only those missing) and builds it in build/.
#
#   scripts/setup.sh [--packages-only | TARGET...]
#
# --packages-only: install the packages and stop. TARGETs: build only these (and what they
# need), as scripts/run.sh does; without any, everything (the tests too).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_BUILD_DIR:-$ROOT/build}

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6sql6-sqlite libgl-dev
    libgtest-dev libgmock-dev
    libxml2-utils xvfb xauth x11-utils imagemagick
    dpkg-dev file desktop-file-utils groff-base util-linux lintian
    clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--packages-only" ]; then exit 0; fi

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=()
if (($#)); then targets=(--target "$@"); fi
cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
