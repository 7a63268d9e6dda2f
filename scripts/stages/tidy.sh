#!/usr/bin/env bash
# Runs clang-tidy-14 with the checks of .clang-tidy over the module's and the simulator's sources,
# two at a time, with the flags of a build folder's compile_commands.json; any finding fails.
# The tests are left out: their Google Test headers would double the time for little gain.
#
# A file found clean is remembered outside the clone, in
# ${VELOMARK_CACHE:-/var/cache/velomark}/tidy/, under a hash of what clang-tidy sees of it: its
# preprocessed source (every header it includes, ours and the system's), its flags and compiler,
# .clang-tidy and clang-tidy's version (scripts/tools/tidy_keys.py). A file whose hash is there
# was found clean before and is not checked again; a change to it, to a header it includes, to
# its flags or to the checks makes a new hash. A file with findings is never remembered.
#   scripts/stages/tidy.sh [BUILD]    (default: build/test, configured by scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/test}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure the build first (scripts/test.sh)" >&2
  exit 1
fi
cache=${VELOMARK_CACHE:-/var/cache/velomark}/tidy
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
  cache=
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$build/tidy.log"
: >"$log"

# Only the project's own files, not the files the build generates (under $build) or the system's.
own="^$PWD/(core|platform|spine|standard|widgets|sim)/"
keys=()
[ -n "$cache" ] || keys=(--no-keys)
python3 scripts/tools/tidy_keys.py "$build/compile_commands.json" "$own" "${keys[@]}" \
  >"$work/files"
checked=$(wc -l <"$work/files")
: >"$work/to-check"
remembered=0
while IFS=$'\t' read -r file key; do
  if [ -n "$key" ] && [ -e "$cache/$key" ]; then
    touch "$cache/$key"
    remembered=$((remembered + 1))
  else
    printf '%s\n%s\n' "$file" "${key:-none}" >>"$work/to-check"
  fi
done <"$work/files"

# check_one FILE KEY: clang-tidy over the file; clean, it is remembered under KEY.
check_one() {
  local file=$1 key=$2 out
  out=$(mktemp "$work/out.XXXXXX")
  if clang-tidy-14 -p "$build" -quiet -header-filter="$own" "$file" >"$out" 2>&1; then
    if [ "$key" != none ] && [ -n "$cache" ]; then : >"$cache/$key"; fi
    rm -f "$out"
  else
    echo "$file" >>"$work/failed"
  fi
}
export -f check_one
export build own cache work
xargs -r -d '\n' -n 2 -P 2 bash -c 'check_one "$0" "$1"' <"$work/to-check"
cat "$work"/out.* >>"$log" 2>/dev/null || true

if [ -s "$work/failed" ]; then
  grep -E -A3 '(warning|error):' "$log" | grep -v '^[0-9]* warnings generated' >&2 ||
    tail -n 40 "$log" >&2
  echo "tidy: findings above in $(wc -l <"$work/failed") files (the whole output: $log)" >&2
  exit 1
fi
# What was not used for a month goes.
if [ -n "$cache" ]; then find "$cache" -type f -mtime +30 -delete 2>/dev/null || true; fi
echo "tidy: clean ($(grep -c '"file"' "$build/compile_commands.json") files in the build;" \
  "$checked of the module and the simulator: $((checked - remembered)) checked by clang-tidy," \
  "$remembered found clean before with the same preprocessed source, flags and checks)"
