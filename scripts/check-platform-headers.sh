#!/usr/bin/env bash
# Fails when a source includes a header of the operating system (POSIX, Windows, macOS) outside
# the places kept for them: src/platform and tests/support/platform (one file per concern and
# system), and the simulator with its tests (sim, tests/sim), which serves a pseudo-terminal and
# is POSIX only. Everything else goes through those files or Qt, so that it builds everywhere.
#   scripts/check-platform-headers.sh [SOURCE_DIR]    (default: the folder above this script)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# POSIX and other Unix headers, the Windows API and C runtime's own, and macOS frameworks.
system='unistd\.h|fcntl\.h|sys/[a-z_/]+\.h|termios\.h|pwd\.h|grp\.h|poll\.h|dirent\.h|pthread\.h|spawn\.h|pty\.h|util\.h|libutil\.h|dlfcn\.h|sched\.h|syslog\.h|signal\.h|utime\.h|glob\.h|fnmatch\.h|libgen\.h|netdb\.h|netinet/[a-z_]+\.h|arpa/[a-z_]+\.h|linux/[a-z_]+\.h|mach/[a-z_]+\.h|windows\.h|winbase\.h|winnt\.h|winsock2?\.h|io\.h|direct\.h|process\.h|shlobj\.h|shellapi\.h|CoreFoundation/[A-Za-z]+\.h|IOKit/[A-Za-z/]+\.h|Carbon/Carbon\.h'
allowed='^\./(src/platform|tests/support/platform|sim|tests/sim)/'

found=$(find ./src ./tests ./bench ./sim ./fuzz ./packaging -type f \
            \( -name '*.cpp' -o -name '*.h' -o -name '*.mm' -o -name '*.in' \) 2>/dev/null |
        grep -Ev "$allowed" | sort |
        xargs grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($system)[>\"]" || true)
if [ -n "$found" ]; then
    echo "check-platform-headers: system headers outside src/platform and tests/support/platform:" >&2
    echo "$found" >&2
    echo "Put the call behind a function of those folders (a branch for each system)." >&2
    exit 1
fi
echo "check-platform-headers: no system header outside the platform files"
