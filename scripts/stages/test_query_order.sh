#!/usr/bin/env bash
# The module built by g++ and the module built by clang ask the host the same questions in the
# same order: each plays the demo in its own build's simulator (the module loaded with --module),
# and the two traces, the module's queries included, must be identical line for line. The order
# in which a call's arguments are evaluated is each compiler's own, so a module that asks the host
# inside a call's arguments gives traces that differ here.
#
# Usage: scripts/stages/test_query_order.sh [GCC_BUILD] [CLANG_BUILD]
#   defaults: build/test (scripts/test.sh's native build) and build/sanitizers (clang, built by
#   scripts/stages/test_sanitizers.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
gcc_build=${1:-build/test}
clang_build=${2:-build/sanitizers}

# The compiler CMake found for a build folder: "GNU" for g++, "Clang" for clang.
compiler_of() {
  sed -n 's/^set(CMAKE_CXX_COMPILER_ID "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake
}
for build in "$gcc_build" "$clang_build"; do
  if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "test_query_order: $build is not configured; run scripts/test.sh's earlier stages" >&2
    exit 1
  fi
done
if [ "$(compiler_of "$gcc_build")" != GNU ] || [ "$(compiler_of "$clang_build")" != Clang ]; then
  echo "test_query_order: $gcc_build must be built by g++ and $clang_build by clang" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {
  local build=$1 name=$2
  cmake --build "$build" -j2 --target velomark-sim velomark >/dev/null
  "$build/sim/velomark-sim" --game-dir assets --scenario sim/scenarios/demo.json \
    --module "$build/velomark.so" --trace "$work/$name.trace" --trace-queries \
    --out "$work/$name-out" >/dev/null
}
play "$gcc_build" gcc
play "$clang_build" clang

# A trace without the radar bar's readings would prove nothing.
if ! grep -q '^Query pedHealth$' "$work/gcc.trace"; then
  echo "test_query_order: the demo's trace holds no query of the radar bar" >&2
  exit 1
fi
if ! cmp -s "$work/gcc.trace" "$work/clang.trace"; then
  echo "test_query_order: the clang build's trace differs from the g++ build's:" >&2
  diff -U 8 --label g++ --label clang "$work/gcc.trace" "$work/clang.trace" | head -n 60 >&2
  exit 1
fi
echo "query order: g++ and clang builds give the same trace ($(wc -l <"$work/gcc.trace") lines)"
