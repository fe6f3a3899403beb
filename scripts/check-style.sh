#!/usr/bin/env bash
# Checks the code style: formatting (.clang-format) of every tracked source, and the case of
# parameter names (.clang-tidy) in everything the build compiles. Needs clang-format and
# clang-tidy (apt-get install clang-format clang-tidy) and a configured build folder.
#   scripts/check-style.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
for tool in clang-format clang-tidy run-clang-tidy; do
    command -v "$tool" >/dev/null || { echo "check-style: $tool not found" >&2; exit 2; }
done
[ -f "$build/compile_commands.json" ] || { echo "check-style: no $build/compile_commands.json; build first" >&2; exit 2; }

status=0
echo "Formatting..."
if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror; then
    echo "check-style: run clang-format -i on the files above" >&2
    status=1
fi

echo "Names..."
root="$(pwd)"
# Generated sources (moc, unity files) compile the project's own files, which the filter selects.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p "$build" -j "$(nproc)" \
    -header-filter="$root/(src|tests|sim|bench|fuzz|packaging)/.*" \
    "$root/($build/)?(src|tests|sim|bench|packaging)/" >"$log" 2>&1 || true
if grep -q "warning:.*\[readability-identifier-naming\]" "$log"; then
    grep "warning:.*\[readability-identifier-naming\]" "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
    status=1
elif grep -q "error:" "$log"; then
    grep "error:" "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u | head -20 >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "check-style: clean"
exit "$status"
