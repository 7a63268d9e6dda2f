#!/usr/bin/env bash
# Reads a corpus of awkward and broken PNG files (made by tests/png_corpus/make_corpus.py) with
# the native build's libpng, with the stb code of the Windows build compiled natively and with
# the x86_64 Windows build under wine64, and writes each image read back out with the same
# build. Fails unless every sound file reads, and writes, as the very same pixels in all three,
# and every broken file is refused by all three with exit status 2 and one line naming it.
#
# Usage: scripts/stages/test_png_corpus.sh [NATIVE_BUILD]
#   (default build/test, configured if need be)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/wine_env.sh
. scripts/lib/build_dirs.sh

native=$(realpath -m "${1:-build/test}")
repo=$PWD
work=$PWD/build/png-corpus
build_native "$native" velomark_png_probe velomark_png_probe_stb
readers=(libpng stb)
declare -A probe=([libpng]=$native/sim/render/velomark_png_probe
  [stb]=$native/sim/render/velomark_png_probe_stb)
if wine_available && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  build_windows_x86_64 velomark_png_probe
  readers+=(windows)
  start_wine png-corpus
else
  echo "test_png_corpus.sh: no wine64 or MinGW-w64: the Windows build is not run" >&2
fi

rm -rf "$work"
mkdir -p "$work/files"
tests/png_corpus/make_corpus.py "$work/files"

run() {  # run READER FILE: reads the file, writes what it read to READER/, status and error kept
  local status=0
  if [ "$1" = windows ]; then
    limited "$wine_run_limit" "the Windows probe on $2" "$wine" \
      "$windows_x86_64/sim/render/velomark_png_probe.exe" "$2" "../$1/$2" </dev/null >/dev/null \
      2>"../$1/$2.err" || status=$?
  else
    "${probe[$1]}" "$2" "../$1/$2" >/dev/null 2>"../$1/$2.err" || status=$?
  fi
  echo "$status" >"../$1/$2.status"
}

failures=0
fail() { echo "test_png_corpus.sh: $*" >&2; failures=$((failures + 1)); }
cd "$work/files"
for reader in "${readers[@]}"; do mkdir -p "../$reader"; done
files=(*.png)
for file in "${files[@]}"; do
  for reader in "${readers[@]}"; do
    run "$reader" "$file"
    status=$(cat "../$reader/$file.status")
    case $file in
      ok-*) [ "$status" -eq 0 ] || fail "$reader cannot read $file: $(cat "../$reader/$file.err")" ;;
      bad-*)
        if [ "$status" -ne 2 ]; then
          fail "$reader: $file: exit status $status instead of 2"
        elif [ "$(wc -l <"../$reader/$file.err")" -ne 1 ] ||
          ! grep -qF "'$file'" "../$reader/$file.err"; then
          fail "$reader: $file: not one line naming the file: $(cat "../$reader/$file.err")"
        fi
        ;;
    esac
  done
done
cd "$work"
for reader in "${readers[@]:1}"; do
  if ! "$repo/scripts/tools/same_pixels.py" libpng "$reader"; then
    fail "the images read by libpng and by $reader differ (above)"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "test_png_corpus.sh: $failures failures; the files and results are in $work" >&2
  exit 1
fi
echo "test_png_corpus.sh: ${#files[@]} PNG files read alike by ${readers[*]}:" \
  "$(ls files/ok-*.png | wc -l) sound ones as the same pixels, the broken ones refused"
