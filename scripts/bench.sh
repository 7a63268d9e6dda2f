#!/usr/bin/env bash
# Benchmarks a frame (OnPresent), a main-loop call and the settings load of the module against
# their floors: the same host calls made bare on the same no-op host (bench/). Builds in Release,
# proves that each floor makes exactly the module's host calls, then times both and prints a
# table: time per call of module and floor, their ratio, host calls and heap allocations per
# call. Goals: a frame within 1.5 times its floor; no allocation in a frame or a main-loop call.
# Then one edit round trip of the layout editor (velomark-sim --edit) without the browser: a
# changed value in, the module reloaded over it, the frame composited, its pieces out; goal:
# under 30 ms at 1920 × 1080; and the settings check alone, as the page asks for it once an edit
# has settled, with its layout warnings (the module loaded once more and played to the preview's
# state of everything). Last, the editor's page in headless Chromium (tests/browser): input
# event to new frame at 1920 × 1080 and 3840 × 2160, and page load to first preview; goals:
# within a display frame (p90 16.7 ms), median 20 ms, and 200 ms; and a full HUD pack dropped on
# the page to its first frame, goal under 300 ms. Figures, not a timed test.
#
# Usage: scripts/bench.sh [build folder, default build/bench] [extra Google Benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/bench}
shift || true
case "$build" in /*) ;; *) build="$root/$build" ;; esac

. scripts/lib/build_dirs.sh
test_build "$build" -DCMAKE_BUILD_TYPE=Release -DVELOMARK_BUILD_BENCH=ON \
  -- velomark_host_bench velomark_floor_test velomark_editor_bench velomark_pack_bench velomark-sim

echo "=== the floors make the module's host calls"
ctest --test-dir "$build" -R '^FloorTest\.' --output-on-failure

echo "=== timings"
# The module reads its settings from the current folder: the default game folder. On a shared
# machine each benchmark is repeated, interleaved with the others, and the fastest repetition
# is kept: a disturbance only ever adds time.
cd "$root/assets"
"$build/bench/velomark_host_bench" \
  --benchmark_repetitions=20 \
  --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_color=false \
  "$@"

echo "=== the layout editor: one edit round trip at 1920 x 1080 (goal: under 30 ms)"
"$build/bench/velomark_editor_bench" \
  --benchmark_repetitions=10 \
  --benchmark_min_time=0.2 \
  --benchmark_report_aggregates_only=true \
  --benchmark_color=false

echo "=== HUD packs: a full pack read and checked in a private folder (goal, with its first"
echo "    frame: under 300 ms), and installed after its backup"
"$build/bench/velomark_pack_bench" \
  --benchmark_repetitions=5 \
  --benchmark_min_time=0.2 \
  --benchmark_report_aggregates_only=true \
  --benchmark_color=false

echo "=== the layout editor in the browser (goals: 1920 x 1080 p90 16.7 ms, a display frame;"
echo "    3840 x 2160 median 20 ms; page load to first preview 200 ms)"
if [ -d "$root/tests/browser/node_modules/playwright-core" ] && [ -x /usr/bin/chromium ]; then
  node "$root/tests/browser/editor_speed.mjs" --sim "$build/sim/velomark-sim" --assets "$root/assets"
else
  echo "skipped: needs /usr/bin/chromium and tests/browser/node_modules (scripts/install_deps.sh)"
fi

echo "=== a HUD pack dropped on the editor's page, to its first frame (goal: under 300 ms)"
if [ -d "$root/tests/browser/node_modules/playwright-core" ] && [ -x /usr/bin/chromium ]; then
  node "$root/tests/browser/editor_pack_speed.mjs" --sim "$build/sim/velomark-sim" \
    --assets "$root/assets"
else
  echo "skipped: needs /usr/bin/chromium and tests/browser/node_modules (scripts/install_deps.sh)"
fi
