#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs each from its seed corpus (fuzz/corpus/<target>/) for a bounded time. Any crash,
# sanitizer report, failed check, leak, timeout or memory overrun fails the run, and the input
# that caused it is kept under the build folder's findings/.
#   scripts/fuzz.sh [seconds per target; default each target's own below]
# The build folder is build/fuzz, or VELOMARK_FUZZ_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELOMARK_FUZZ_BUILD:-build/fuzz}
# Each target's time, from what it was measured to do (150 s each, two at a time, on a busy
# two-core machine): the number conversions, 27,000 inputs a second, found their last new path
# within the first second, so ten seconds are plenty. The others were still finding new paths
# (new coverage at 116 to 142 s, new features to the end): the settings file, the game and the
# editor's requests load the module or the editor for every input and make tens of inputs a
# second, the packs thousands. They share the time the conversions no longer take.
fuzzers=(number_conversion:10 settings_file:65 game:65 editor_request:65 pack:65)
targets=()
declare -A seconds_of
for fuzzer in "${fuzzers[@]}"; do
  target=${fuzzer%:*}
  targets+=("$target")
  seconds_of[$target]=${1:-${fuzzer#*:}}
done
executables=()
for target in "${targets[@]}"; do executables+=("velomark_${target}_fuzz"); done

. scripts/lib/build_dirs.sh
. scripts/lib/side_by_side.sh
# Line tables are all the debug information a report's stack needs.
test_build "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DVELOMARK_BUILD_FUZZ=ON -DVELOMARK_BUILD_TESTS=OFF -DVELOMARK_BUILD_SIM=OFF \
  -- "${executables[@]}"

findings=$(realpath "$build")/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One fuzzer per processor at a time: each has its whole time on a processor of its own, and
# the stage takes its share of the targets' time, not their sum.
fuzz_one() {
  local target=$1 log=$work/$1.log dictionary=()
  # The fuzzer adds what it finds to a copy of the seeds; the seeds in the repository stay as
  # they are.
  cp -r "fuzz/corpus/$target" "$work/$target"
  if [[ -f fuzz/$target.dict ]]; then dictionary=(-dict="fuzz/$target.dict"); fi
  "$build/fuzz/velomark_${target}_fuzz" "$work/$target" "${dictionary[@]}" \
    -max_total_time="${seconds_of[$target]}" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" >"$log" 2>&1
}
for target in "${targets[@]}"; do
  wait_for_a_processor
  (
    status=0
    fuzz_one "$target" || status=$?
    echo "$status" >"$work/$target.status"
  ) &
done
wait
failed=0
for target in "${targets[@]}"; do
  log=$work/$target.log
  if [ "$(cat "$work/$target.status")" -ne 0 ]; then
    tail -60 "$log"
    echo "FAILED: fuzzer $target; the input is in $findings" >&2
    failed=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  echo "fuzzer $target: $runs runs in ${seconds_of[$target]} s, $speed per second," \
    "peak RSS $rss MB"
done
exit "$failed"
