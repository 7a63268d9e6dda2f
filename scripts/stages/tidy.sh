#!/usr/bin/env bash
# Runs clang-tidy-14 with the checks of .clang-tidy over the module's and the simulator's sources,
# two at a time, with the flags of a build folder's compile_commands.json; any finding fails.
# The tests are left out: their Google Test headers would double the time for little gain.
#   scripts/stages/tidy.sh [BUILD]    (default: build/test, configured by scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/test}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure the build first (scripts/test.sh)" >&2
  exit 1
fi
# Only the project's own files, not the files the build generates (under $build) or the system's.
own="^$PWD/(core|platform|spine|standard|widgets|sim)/"
log="$build/tidy.log"
if ! run-clang-tidy-14 -p "$build" -j 2 -quiet -header-filter="$own" "$own" >"$log" 2>&1; then
  grep -E -A3 '(warning|error):' "$log" | grep -v '^[0-9]* warnings generated' >&2 ||
    tail -n 40 "$log" >&2
  echo "tidy: findings above (the whole output: $log)" >&2
  exit 1
fi
echo "tidy: clean ($(grep -c '"file"' "$build/compile_commands.json") files in the build," \
  "those of the module and the simulator checked)"
