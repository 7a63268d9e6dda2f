#!/usr/bin/env bash
# Runs ctest in a build folder, keeping the full log beside it: prints the summary, and on a
# failure the output of every failed test. A test stage runs every test: a test that skips itself
# (the browser test without playwright-core) fails the stage.
set -uo pipefail
build=$1
shift
log="$build/ctest.log"
ctest --test-dir "$build" --output-on-failure -j2 "$@" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  grep -v -E '^ *(Start|[0-9]+/[0-9]+ Test) .* Passed' "$log" | tail -n 400
fi
grep -E 'tests passed|tests failed' "$log" || tail -n 20 "$log"
if [ $status -eq 0 ] && grep -q '(Skipped)$' "$log"; then
  grep -E '\(Skipped\)$' "$log" >&2
  echo "run_ctest: a test stage runs every test, and these were skipped: see why with" \
    "ctest --test-dir $build -V -R NAME (the browser test's driver: scripts/install_deps.sh)" >&2
  status=1
fi
exit $status
