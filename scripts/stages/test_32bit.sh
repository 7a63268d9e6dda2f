#!/usr/bin/env bash
# Builds the module and its unit, module and allocation tests as 32-bit x86 Linux code
# (g++ -m32 -msse2 -mfpmath=sse) and runs them under qemu-i386, since this machine cannot run
# 32-bit code itself. Fails on the first failure.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/linux-i686
# No simulator: its renderer needs a 32-bit libpng, and the module's tests do without it.
. scripts/lib/build_dirs.sh
build_linux_i686 "$build" -DCMAKE_BUILD_TYPE=Debug -DVELOMARK_BUILD_SIM=OFF
# Each test under qemu-i386 has a time limit of its own, and the first failure, a test stopped at
# its limit among them, stops the run (ctest names it, with its output and how long it ran). A
# test here is a whole test program: the slowest, velomark_module_tests (374 tests, each loading
# the module), takes about 2.5 minutes under qemu-i386 on a two-core machine shared with other
# work and the others under 15 s, so 600 s is stuck, not slow.
scripts/stages/run_ctest.sh "$build" --no-tests=error --timeout 600 --stop-on-failure
