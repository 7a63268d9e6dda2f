#!/usr/bin/env bash
# A build on a machine without Node.js: tests/browser/CMakeLists.txt configures with no node on
# the PATH, and every browser test is still listed and each is skipped with its reason and the
# command that installs what it needs (the test stages then fail on the skips). The browser
# tests' own CMakeLists.txt is added to a project of no language whose velomark-sim is a
# stand-in, so nothing is compiled. Fails naming the first difference.
#   tests/browser/without_node_test.sh <source tree>
set -euo pipefail
root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The PATH as it is, less node: a folder holding node is replaced by one of links to everything
# else in it.
hidden_path=
index=0
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
  if [ -e "$folder/node" ]; then
    index=$((index + 1))
    mkdir "$work/path$index"
    ln -s "$folder"/* "$work/path$index/"
    rm -f "$work/path$index/node" "$work/path$index/nodejs"
    folder=$work/path$index
  fi
  hidden_path=${hidden_path:+$hidden_path:}$folder
done

mkdir "$work/src"
cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(browser_tests_without_node NONE)
enable_testing()
add_executable(velomark-sim IMPORTED)
set_target_properties(velomark-sim PROPERTIES IMPORTED_LOCATION /bin/false)
add_subdirectory("$root/tests/browser" browser)
CMAKE

fail() {
  echo "without_node_test.sh: $1" >&2
  [ $# -lt 2 ] || cat "$2" >&2
  exit 1
}
export PATH=$hidden_path
! command -v node >/dev/null || fail "node is still on the PATH: $(command -v node)"
cmake -S "$work/src" -B "$work/build" >"$work/configure.log" 2>&1 ||
  fail "the configure failed without Node.js:" "$work/configure.log"
grep -q 'Node.js is not on the PATH' "$work/configure.log" ||
  fail "the configure did not say that the browser tests will be skipped:" "$work/configure.log"

listed=$(grep -c "^add_test" "$work/build/browser/CTestTestfile.cmake" || true)
[ "$listed" -ge 2 ] || fail "only $listed browser test(s) listed"
ctest --test-dir "$work/build" -L browser -V >"$work/ctest.log" 2>&1 ||
  fail "ctest failed rather than skipped:" "$work/ctest.log"
skipped=$(grep -c '\*\*\*Skipped' "$work/ctest.log" || true)
[ "$skipped" = "$listed" ] || fail "$skipped of $listed browser tests skipped:" "$work/ctest.log"
reasons=$(grep -c 'Node.js is not on the PATH.*scripts/install_deps.sh' "$work/ctest.log" || true)
[ "$reasons" = "$listed" ] || fail "$reasons of $listed skips gave the reason:" "$work/ctest.log"
echo "without_node_test.sh: $listed browser tests listed and skipped without Node.js"
