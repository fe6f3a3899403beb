#!/usr/bin/env bash
# Builds the Debian package in the build folder, unpacks it into a temporary root with dpkg -x
# and checks its control fields, its files, and that the installed programs run from there.
# Usage: package_test.sh BUILD_DIR VERSION
set -uo pipefail
BUILD=$1
VERSION=$2

failures=0
checks=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    checks=$((checks + 1))
    if ! "$@"; then fail "$what"; fi
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zyrn-package-test.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# --- Build the package ---
if ! (cd "$BUILD" && cpack -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1); then
    cat "$WORK/cpack.log" >&2
    echo "FAILED: cpack" >&2
    exit 1
fi
shopt -s nullglob
debs=("$WORK"/out/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
    cat "$WORK/cpack.log" >&2
    echo "FAILED: expected one .deb, found ${#debs[@]}" >&2
    exit 1
fi
DEB=${debs[0]}
ARCH=$(dpkg --print-architecture)
check "package file name" test "$(basename "$DEB")" = "zyrn-librarian_${VERSION}_${ARCH}.deb"

# --- Control fields: runtime dependencies only ---
field() { dpkg-deb -f "$DEB" "$1"; }
check "Package" test "$(field Package)" = zyrn-librarian
check "Version" test "$(field Version)" = "$VERSION"
check "Architecture" test "$(field Architecture)" = "$ARCH"
check "Section" test "$(field Section)" = sound
DEPENDS=$(field Depends)
echo "Depends: $DEPENDS"
# The package names, one a line, without versions.
depends_names() { tr ',|' '\n\n' <<<"$DEPENDS" | sed 's/^ *//; s/[ (].*//' | grep .; }
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6sql6 \
    libqt6sql6-sqlite; do
    check "Depends names $lib" grep -Fqx "$lib" <(depends_names)
done
check "Depends names no development or test package" \
    bash -c '! grep -Eq -- "-dev$|-dev-|gtest|gmock|libqt6test|cmake"' < <(depends_names)

# --- Exactly these files ---
expected=(
    ./usr/bin/zyrn-cli
    ./usr/bin/zyrn-librarian
    ./usr/bin/zyrn-sim
    ./usr/share/applications/zyrn-librarian.desktop
    "./usr/share/doc/zyrn-librarian/ZYRN Library OSX.pdf"
    ./usr/share/doc/zyrn-librarian/changelog.gz
    ./usr/share/doc/zyrn-librarian/copyright
    ./usr/share/man/man1/zyrn-cli.1.gz
    ./usr/share/man/man1/zyrn-librarian.1.gz
    ./usr/share/man/man1/zyrn-sim.1.gz
)
SIZES=(16 22 24 32 48 64 128 256 512)
for size in "${SIZES[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/zyrn-librarian.png")
done
# dpkg-deb -c: permissions, owner, size, date, time, path.
dpkg-deb -c "$DEB" >"$WORK/contents"
grep -v '^d' "$WORK/contents" | sed -E 's/^([^ ]+ +){5}//' | sort >"$WORK/files"
printf '%s\n' "${expected[@]}" | sort >"$WORK/expected"
if ! diff -u "$WORK/expected" "$WORK/files"; then fail "the package holds other files than these"; fi
check "every file belongs to root" bash -c '! awk "\$2 != \"root/root\"" "$1" | grep -q .' _ \
    "$WORK/contents"

# --- lintian: no errors, and none of the hardening tags ---
if command -v lintian >/dev/null; then
    lintian --allow-root --tag-display-limit 0 --display-info "$DEB" >"$WORK/lintian" 2>&1
    echo "lintian:"
    sed 's/^/  /' "$WORK/lintian"
    check "lintian reports no errors" bash -c '! grep -q "^E: " "$1"' _ "$WORK/lintian"
    # hardening-no-fortify-functions is lintian's guess from the symbols a program imports: a
    # program built with fortification whose every call the compiler proved safe (no __*_chk
    # left) is tagged too. That one is checked against the build's compile flags instead.
    check "lintian finds every program hardened" \
        bash -c '! grep " hardening-no-" "$1" | grep -vq "hardening-no-fortify-functions"' _ \
        "$WORK/lintian"
    check "every program is compiled with -D_FORTIFY_SOURCE=2" \
        grep -rqs -- "-D_FORTIFY_SOURCE=2" "$BUILD/build.ninja" "$BUILD/src/app/CMakeFiles" \
        "$BUILD/src/cli/CMakeFiles" "$BUILD/sim/CMakeFiles"
else
    fail "lintian is missing (scripts/setup.sh installs it)"
fi

# --- Unpack and look at the files ---
ROOT=$WORK/root
if ! dpkg -x "$DEB" "$ROOT"; then
    echo "FAILED: dpkg -x" >&2
    exit 1
fi
BIN=$ROOT/usr/bin
SHARE=$ROOT/usr/share
for program in zyrn-librarian zyrn-cli zyrn-sim; do
    check "$program is executable" test -x "$BIN/$program"
    check "$program finds every library" bash -c '! ldd "$1" | grep -q "not found"' _ "$BIN/$program"
    check "$program carries no path into the build" \
        bash -c '! readelf -d "$1" | grep -Eq "RPATH|RUNPATH"' _ "$BIN/$program"
    check "$program is stripped" bash -c '! readelf -S "$1" | grep -q "\.debug_info"' _ \
        "$BIN/$program"
done

# The icon: square PNGs of the size their folder names (the width and height of the header).
for size in "${SIZES[@]}"; do
    png=$SHARE/icons/hicolor/${size}x${size}/apps/zyrn-librarian.png
    header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    check "icon $size is a PNG" test "${header:0:16}" = 89504e470d0a1a0a
    check "icon $size is ${size}x${size}" test "$((16#${header:32:8}))x$((16#${header:40:8}))" = \
        "${size}x${size}"
done

DESKTOP=$SHARE/applications/zyrn-librarian.desktop
if command -v desktop-file-validate >/dev/null; then
    check "desktop entry validates" desktop-file-validate "$DESKTOP"
else
    fail "desktop-file-validate is missing (scripts/setup.sh installs desktop-file-utils)"
fi
entry() { sed -n "s/^$1=//p" "$DESKTOP"; }
check "desktop entry Name" test -n "$(entry Name)"
check "desktop entry Comment" test -n "$(entry Comment)"
check "desktop entry Icon" test "$(entry Icon)" = zyrn-librarian
check "desktop entry Categories" grep -Eq '(^|;)Audio;(.*;)?Midi;' <<<"$(entry Categories)"
check "desktop entry starts the librarian" grep -q 'zyrn-librarian"$' <<<"$(entry Exec)"

DOC=$SHARE/doc/zyrn-librarian
check "the copyright file holds the licence" grep -q "^MIT License" "$DOC/copyright"
check "the changelog's latest entry is this version" \
    grep -q "^zyrn-librarian ($VERSION) " <(zcat "$DOC/changelog.gz")
check "the manual is a PDF" test "$(head -c 5 "$SHARE/doc/zyrn-librarian/ZYRN Library OSX.pdf")" = "%PDF-"

# Man pages render without warnings, and zyrn-cli's names every command and option of --help.
MAN=$SHARE/man/man1
man_text() { zcat "$MAN/$1.1.gz" | groff -man -Tascii -P-cbou 2>/dev/null; }
for page in zyrn-librarian zyrn-cli zyrn-sim; do
    warnings=$(zcat "$MAN/$page.1.gz" | groff -man -Tascii -ww -z 2>&1)
    check "man page $page renders without warnings: $warnings" test -z "$warnings"
    check "man page $page is named $page" grep -Eq "^ +$page +- " <<<"$(man_text "$page")"
done
HELP=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$BIN/zyrn-cli" --help)
MANTEXT=$(man_text zyrn-cli)
for option in $(grep -Eo -- '--[a-z][a-z-]*' <<<"$HELP" | sort -u); do
    check "man page of zyrn-cli names $option" grep -q -- "$option" <<<"$MANTEXT"
done
for command in $(sed -n '/^Commands:/,/^Options:/p' <<<"$HELP" | grep -Eo '^  [a-z]+' | sort -u); do
    check "man page of zyrn-cli names the command $command" grep -Eq "^ +$command( |$)" \
        <<<"$MANTEXT"
done

# --- The installed programs run, without a display ---
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH "$@"; }
check "zyrn-cli --version" test "$(run "$BIN/zyrn-cli" --version)" = "zyrn-cli $VERSION"
check "zyrn-librarian --version" test "$(run "$BIN/zyrn-librarian" --version)" = \
    "zyrn-librarian $VERSION"
check "zyrn-librarian --help" grep -q "^Usage: zyrn-librarian" <<<"$(run "$BIN/zyrn-librarian" --help)"
check "zyrn-sim --help" grep -q "pseudo-terminal" <<<"$(run "$BIN/zyrn-sim" --help)"
# What the menu entry runs first: the data folder with its three files.
DOCS=$WORK/Documents
check "installed zyrn-cli init" run "$BIN/zyrn-cli" init --documents "$DOCS" >/dev/null
for file in Config.xml Sessions/Default.ses "ZYRN Library OSX.pdf"; do
    check "init made $file" test -s "$DOCS/ZYRN_Files/$file"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "Package $(basename "$DEB"): all $checks checks passed."
