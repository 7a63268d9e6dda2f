#!/usr/bin/env bash
# Makes sure this machine has the fresh root's tarball (make_root.sh, about 2 minutes), makes it
# when it is missing, and prints its folder, which holds root.tar and debs/, the packages runs in
# the root have downloaded (kept so that later runs need not fetch them again).
#
# It is kept outside the clone, in ${VELOMARK_CACHE:-/var/cache/velomark}/fresh-root-KEY, KEY a
# hash of make_root.sh: a changed script makes a new root. When a root is made, those unused for
# two days are removed. To clear the cache:
#   rm -rf "${VELOMARK_CACHE:-/var/cache/velomark}"/fresh-root-*
# Needs root.
#
# Usage: folder=$(scripts/fresh_root/cached_root.sh)    progress on standard error
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
cache=${VELOMARK_CACHE:-/var/cache/velomark}
folder=$cache/fresh-root-$(sha256sum <"$here/make_root.sh" | cut -c1-16)

if [ -f "$folder/root.tar" ]; then
  touch "$folder"
  echo "$folder"
  exit 0
fi

mkdir -p "$cache"
exec 8>"$cache/fresh-root.lock"
flock 8   # one maker at a time; the others wait and then find the root made

if [ ! -f "$folder/root.tar" ]; then
  work=$folder.making
  rm -rf "$work" "$folder"
  mkdir -p "$work/debs"
  started=$SECONDS
  echo "cached_root.sh: making the fresh root into $folder (about 2 minutes)" >&2
  if ! "$here/make_root.sh" "$work/root.tar" >"$work/make.log" 2>&1; then
    tail -n 30 "$work/make.log" >&2
    echo "cached_root.sh: making the fresh root failed; the log is $work/make.log" >&2
    exit 1
  fi
  mv "$work" "$folder"
  echo "TIME fresh root made: $((SECONDS - started)) s" >&2
  find "$cache" -maxdepth 1 -name 'fresh-root-*' ! -path "$folder" -mtime +1 -exec rm -rf {} +
fi
echo "$folder"
