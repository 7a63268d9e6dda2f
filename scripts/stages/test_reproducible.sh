#!/usr/bin/env bash
# Two builds of one commit give the same Velomark.zip and VelomarkTools.zip, byte for byte: the
# build this clone made (build/windows-i686, brought up to date by scripts/build_windows.sh
# unless scripts/test.sh has just done so) and a build in a second clone at another path, made
# later, in another time zone and with another umask. The second clone holds what this one
# holds: HEAD, with this checkout's changes and new files copied over. Fails with the
# differences, entry by entry (scripts/tools/zip_differences.py), if a zip or SHA256SUMS differs.
#
# That the comparison notices a difference is shown on two planted ones, from the second
# build's own package: its Velomark.zip packed with another date, and packed with a Velomark.sf
# stripped without the commit's date (so with the clock's in its header). Each must be found
# different from the first build's.
#
# Usage: scripts/stages/test_reproducible.sh [--first-built]
#   --first-built  build/windows-i686 is up to date: scripts/build_windows.sh has just run (as
#                  in scripts/test.sh), and the first build is not brought up to date again.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS

build=build/windows-i686
work=$PWD/build/reproducible
clone=$work/clone-at-another-path
second=$clone/$build
files=(Velomark.zip VelomarkTools.zip SHA256SUMS)

# same_release FIRST SECOND NAME...: each NAME the same bytes in the folders FIRST and SECOND;
# the differences on standard error.
same_release() {
  local first=$1 second=$2 name differences=0
  shift 2
  for name in "$@"; do
    cmp -s "$first/$name" "$second/$name" && continue
    differences=$((differences + 1))
    if [[ $name == *.zip ]]; then
      scripts/tools/zip_differences.py "$first/$name" "$second/$name" >&2 || true
    else
      diff "$first/$name" "$second/$name" >&2 || true
    fi
  done
  [ "$differences" -eq 0 ]
}

rm -rf "$work"
mkdir -p "$work"
if [ "${1:-}" != --first-built ]; then
  scripts/build_windows.sh >"$work/first.log" 2>&1 || {
    cat "$work/first.log" >&2
    echo "test_reproducible.sh: the first build failed" >&2
    exit 1
  }
  echo "test_reproducible.sh: first build up to date in $build ($((SECONDS - started)) s)"
fi

git clone -q --no-checkout "$PWD" "$clone"
git -C "$clone" checkout -q --detach "$(git rev-parse HEAD)"
# This checkout's changes to HEAD and its new files (not the ignored ones), so that both build
# the same sources.
while IFS= read -r -d '' path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    mkdir -p "$clone/$(dirname "$path")"
    cp -P "$path" "$clone/$path"
  else
    rm -f "$clone/$path"
  fi
done < <(git ls-files -z --modified --deleted --others --exclude-standard)

second_started=$SECONDS
# The second build compiles everything again, without the compiler cache the first one used: a
# cache that handed back another build's objects would hide what this stage looks for.
if ! (cd "$clone" && umask 0077 && TZ=Pacific/Kiritimati VELOMARK_NO_CCACHE=1 \
  scripts/build_windows.sh) \
  >"$work/second.log" 2>&1; then
  cat "$work/second.log" >&2
  echo "test_reproducible.sh: the second build, in $clone, failed" >&2
  exit 1
fi
echo "test_reproducible.sh: second build in $clone ($((SECONDS - second_started)) s)"

failures=0
if ! same_release "$build" "$second" "${files[@]}"; then
  echo "test_reproducible.sh: two builds of one commit differ (above): $build and $second" >&2
  failures=$((failures + 1))
fi

# The planted differences, each of which the comparison must notice.
epoch=$(sed -n 's/^SOURCE_DATE_EPOCH=//p' "$second/version/velomark-version.txt")
planted=$work/planted
mkdir -p "$planted/date" "$planted/strip"
SOURCE_DATE_EPOCH=$((epoch + 86400)) scripts/tools/pack_zip.py "$planted/date/Velomark.zip" \
  "$second/package"
cp -R "$second/package" "$planted/strip/package"
env -u SOURCE_DATE_EPOCH "$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$second/CMakeCache.txt")" \
  --strip-all -o "$planted/strip/package/SAMPFUNCS/Velomark.sf" "$second/Velomark.sf"
SOURCE_DATE_EPOCH=$epoch scripts/tools/pack_zip.py "$planted/strip/Velomark.zip" \
  "$planted/strip/package"
for plant in date strip; do
  if same_release "$build" "$planted/$plant" Velomark.zip 2>"$planted/$plant.differences"; then
    echo "test_reproducible.sh: the comparison found no difference in a Velomark.zip packed" \
      "$([ "$plant" = date ] && echo "a day later" || echo "with the clock's date")" >&2
    failures=$((failures + 1))
  fi
done
if ! grep -q '^SAMPFUNCS/Velomark.sf: CRC' "$planted/strip.differences"; then
  cat "$planted/strip.differences" >&2
  echo "test_reproducible.sh: the comparison did not name the plug-in stripped with the" \
    "clock's date" >&2
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "test_reproducible.sh: both builds made the same Velomark.zip, VelomarkTools.zip and" \
  "SHA256SUMS; a zip packed a day later and one with the plug-in stripped at the clock's date" \
  "were found different ($((SECONDS - started)) s):"
sed 's/^/  /' "$build/SHA256SUMS"
