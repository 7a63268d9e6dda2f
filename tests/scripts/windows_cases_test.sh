#!/usr/bin/env bash
# The Windows stages replay the simulator tests' scenarios as cases named after the tests
# (scripts/lib/windows_cases.sh, its list windows_required_cases), and fail when one of those cases is
# missing. That list repeats test names; this fails at once, naming the list, when a test it
# names is renamed or gone, instead of in the Windows stages.
#   tests/scripts/windows_cases_test.sh SIM_TESTS_EXECUTABLE scripts/lib/windows_cases.sh
set -euo pipefail
tests=$1
cases_script=$2

# "Suite." lines, then "  Test  # GetParam() = ..." lines; a case is Suite.Test with / as _.
listed=$("$tests" --gtest_list_tests | awk '
  /^[^ ]/ { suite = $1; next }
  { print suite $1 }' | tr / _)
required=$(sed -n '/^windows_required_cases=(/,/^)/p' "$cases_script" | sed '1d;$d' | tr -d ' ')
[ -n "$required" ] || { echo "windows_cases_test.sh: no required cases found in $cases_script" >&2; exit 1; }

missing=0
for name in $required; do
  if ! grep -qxF "$name" <<<"$listed"; then
    echo "windows_cases_test.sh: $cases_script requires the case $name, but no simulator test" \
      "of that name exists; rename it there too" >&2
    missing=$((missing + 1))
  fi
done
[ "$missing" -eq 0 ] || exit 1
echo "windows_cases_test.sh: the $(wc -w <<<"$required") required cases are tests"
