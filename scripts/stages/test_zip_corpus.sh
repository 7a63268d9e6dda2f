#!/usr/bin/env bash
# Holds the zip reader of the Windows build, under wine64, to Python's zipfile on the archives that
# Info-ZIP zip, 7-Zip, bsdtar and zipfile make of one folder (tests/sim/zip_corpus/make_corpus.py,
# the corpus on which ZipReaderTest holds the native reader to zipfile and libzip): the same
# entries in the same order, the same names, kinds and unpacked bytes.
#
# Usage: scripts/stages/test_zip_corpus.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/wine_env.sh
. scripts/lib/build_dirs.sh

require_wine64_build test_zip_corpus.sh
build_windows_x86_64 velomark_zip_probe
work=$PWD/build/zip-corpus
rm -rf "$work"
mkdir -p "$work"
python3 tests/sim/zip_corpus/make_corpus.py "$work/corpus"
start_wine zip-corpus

failures=0
fail() { echo "test_zip_corpus.sh: $*" >&2; failures=$((failures + 1)); }
cd "$work"
zips=(corpus/zips/*.zip)
for zip in "${zips[@]}"; do
  name=$(basename "$zip")
  read=read/$name
  mkdir -p "$read"
  if ! limited "$wine_run_limit" "the Windows probe on $name" "$wine" \
    "$windows_x86_64/sim/zip/velomark_zip_probe.exe" "$zip" "$read" </dev/null >"$read.log" 2>&1
  then
    fail "$name: the Windows build cannot read it: $(cat "$read.log")"
    continue
  fi
  awk -F'\t' -v zip="$name" '$1 == zip { print $2 "\t" $3 "\t" $4 }' corpus/manifest.txt \
    >"$read.zipfile"
  if ! diff -u --label "$name (zipfile)" --label "$name (the Windows build under wine64)" \
    "$read.zipfile" "$read/listing.txt"; then
    fail "$name: other entries than zipfile reads (above)"
    continue
  fi
  while IFS=$'\t' read -r index kind _; do
    if [ "$kind" = F ] && ! cmp -s "corpus/expected/$name.$index" "$read/$index"; then
      fail "$name: entry $index unpacks to other bytes than zipfile's"
    fi
  done <"$read.zipfile"
done

if [ "$failures" -ne 0 ]; then
  echo "test_zip_corpus.sh: $failures failures; the archives and what was read are in $work" >&2
  exit 1
fi
echo "test_zip_corpus.sh: ${#zips[@]} archives of $(ls corpus/zips | sed 's/_.*//; s/\.zip$//' |
  sort -u | tr '\n' ' ')read under wine64 as zipfile reads them" \
  "($(wc -l <corpus/manifest.txt) entries)"
