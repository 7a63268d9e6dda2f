#!/usr/bin/env bash
# Runs ctest in a build folder, keeping the full log beside it: prints the summary, and on a
# failure the output of every failed test. A test stage runs every test: a test that skips itself
# (the browser test without playwright-core) fails the stage, and so does a process of the build
# folder that outlives the tests.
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
# No test may leave a process behind, failing or passing: an editor still serving after its test
# would hold ports, files and the output of whoever started it. Those killed at the test's end may
# take a moment to go.
folder=$(cd "$build" && pwd -P)
built_processes() {
  local exe pid
  for exe in /proc/[0-9]*/exe; do
    pid=${exe#/proc/}
    pid=${pid%/exe}
    case "$(readlink "$exe" 2>/dev/null)" in
      "$folder"/*) echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" ;;
    esac
  done
}
for _ in 1 2 3 4 5; do
  leftovers=$(built_processes)
  [ -z "$leftovers" ] && break
  sleep 1
done
if [ -n "$leftovers" ]; then
  echo "run_ctest: these processes of $build outlived the tests that started them:" >&2
  echo "$leftovers" >&2
  echo "$leftovers" | cut -d' ' -f1 | xargs -r kill -KILL 2>/dev/null || true
  status=1
fi
exit $status
