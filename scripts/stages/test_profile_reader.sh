#!/usr/bin/env bash
# Asks the lookups of tests/profile_corpus/queries.txt of Windows' own profile reader (a Windows
# build of the probe, run under wine64) and of the module's stand-in (platform/profile_reader.cpp,
# built natively), from the same folder, and fails with the differences when their answers differ
# from each other or from the answers recorded in expected.txt. Without wine64 or MinGW-w64 only
# the stand-in is checked, against expected.txt.
#
# Usage: scripts/stages/test_profile_reader.sh [--update] [NATIVE_BUILD]
#   --update      first records Windows' answers in expected.txt (after adding files or queries).
#   NATIVE_BUILD  the native build folder, default build/test (configured if need be).
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/wine_env.sh
. scripts/lib/build_dirs.sh

update=false
if [ "${1-}" = --update ]; then
  update=true
  shift
fi
native=$(realpath -m "${1:-build/test}")
corpus=tests/profile_corpus
# The probe is given the corpus folder the way the module names its settings file: a relative
# Windows path with backslashes.
corpus_windows_path='tests\profile_corpus'
out=build/profile-reader
mkdir -p "$out"

failures=0
compare() {  # compare LABEL_A FILE_A LABEL_B FILE_B
  if ! diff -u --label "$1" --label "$3" "$2" "$4"; then
    echo "test_profile_reader.sh: $1 and $3 differ" >&2
    failures=$((failures + 1))
  fi
}

build_native "$native" velomark_profile_probe
"$native/tests/profile_corpus/velomark_profile_probe" "$corpus_windows_path" \
  <"$corpus/queries.txt" >"$out/stand-in.txt"

if wine_available && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  build_windows_x86_64 velomark_profile_probe

  start_wine profile-reader
  limited "$wine_run_limit" "the Windows probe" "$wine" \
    "$windows_x86_64/tests/profile_corpus/velomark_profile_probe.exe" "$corpus_windows_path" \
    <"$corpus/queries.txt" >"$out/windows.txt"

  if $update; then
    cp "$out/windows.txt" "$corpus/expected.txt"
  fi
  compare windows "$out/windows.txt" stand-in "$out/stand-in.txt"
  compare expected.txt "$corpus/expected.txt" windows "$out/windows.txt"
else
  echo "test_profile_reader.sh: no wine64 or MinGW-w64: the stand-in is checked" \
    "against expected.txt only" >&2
  compare expected.txt "$corpus/expected.txt" stand-in "$out/stand-in.txt"
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "test_profile_reader.sh: $(wc -l <"$out/stand-in.txt") lookups answered alike"
