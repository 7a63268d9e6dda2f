#!/usr/bin/env bash
# Builds the whole test suite with clang's AddressSanitizer and UndefinedBehaviorSanitizer
# (module, simulator and tests alike) and runs it; any report fails the run. The debug
# information is line tables only: all a report's stack needs, and the build takes less time.
set -euo pipefail
cd "$(dirname "$0")/../.."

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
build=${1:-build/sanitizers}
. scripts/lib/build_dirs.sh
test_build "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$flags"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/stages/run_ctest.sh "$build"
