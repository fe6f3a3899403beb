#!/usr/bin/env bash
# Builds the Debian package from a clean build folder and puts it into dist/.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_PACKAGE_BUILD_DIR:-$ROOT/build-package}
OUT=${ZYRN_PACKAGE_DIR:-$ROOT/dist}

case "${1:-}" in
"") ;;
-h | --help)
    cat <<HELP
Usage: scripts/package.sh

Installs the Debian packages needed to build (only the missing ones), builds the librarian
without its tests from scratch in build-package/ (or \$ZYRN_PACKAGE_BUILD_DIR) and makes the
Debian package zyrn-librarian_VERSION_ARCH.deb in dist/ (or \$ZYRN_PACKAGE_DIR). Install it with

    sudo apt install ./dist/zyrn-librarian_*.deb
HELP
    exit 0
    ;;
*)
    echo "package.sh: unknown argument '$1'" >&2
    exit 2
    ;;
esac

"$ROOT/scripts/setup.sh" --packages-only

rm -rf "$BUILD_DIR"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYRN_BUILD_TESTS=OFF
cmake --build "$BUILD_DIR" -j"$(nproc)"
mkdir -p "$OUT"
(cd "$BUILD_DIR" && cpack -G DEB -B "$OUT")
rm -rf "$OUT/_CPack_Packages"
echo "Package:"
ls -1 "$OUT"/*.deb
