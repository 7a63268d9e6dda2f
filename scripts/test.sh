#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Fails on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
stage() { echo; echo "=== $* ($((SECONDS - started)) s)"; }

stage "installing what the build needs"
scripts/install_deps.sh

stage "the C++ files laid out as .clang-format says"
scripts/stages/check_format.sh

stage "native build and tests, optimised (Release)"
build=build/test
. scripts/lib/build_dirs.sh
test_build "$build" -DCMAKE_BUILD_TYPE=Release
scripts/stages/run_ctest.sh "$build"

stage "another user's links, files and FIFOs under the tools' temporary names change nothing"
scripts/stages/test_planted_names.sh "$build"

stage "clang-tidy over the module and the simulator"
scripts/stages/tidy.sh "$build"

stage "the demo and the settings check under valgrind's memcheck"
scripts/stages/memcheck.sh "$build"

stage "the simulator under Windows (x86_64, wine64) against the native one"
scripts/stages/test_windows_sim.sh "$build"

stage "PNG files: libpng, stb and stb under wine64 read a corpus of awkward files alike"
scripts/stages/test_png_corpus.sh "$build"

stage "the players' tools (.cmd files and velomark-sim.exe) under wine64 against the native ones"
scripts/stages/test_windows_tools.sh "$build"

stage "the whole test suite under clang's AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/stages/test_sanitizers.sh

stage "the module built by g++ and by clang: the same queries of the host, in the same order"
scripts/stages/test_query_order.sh "$build" build/sanitizers

stage "the settings reader against Windows' own"
scripts/stages/test_profile_reader.sh

stage "the 32-bit Windows product DLL"
scripts/build_windows.sh

stage "two builds of one commit, in two clones, pack the same zips"
scripts/stages/test_reproducible.sh --first-built

stage "the shipped 32-bit DLL under wine32, in an emulated guest"
scripts/stages/test_win32.sh "$build"

stage "the module in 32 bits, under qemu-i386"
scripts/stages/test_32bit.sh

stage "benchmarks against their floors (figures only; the floors' host calls are tested)"
scripts/bench.sh

stage "fuzzers, a minute each, under the sanitizers"
scripts/fuzz.sh 60

stage "the player's commands on a fresh Debian 12 root, and without a package of theirs"
scripts/stages/test_fresh_root.sh

stage "all passed"
