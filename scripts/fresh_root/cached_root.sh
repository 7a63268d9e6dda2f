#!/usr/bin/env bash
# Makes sure this machine has the fresh root's tarball (make_root.sh, about 2 minutes), makes it
# when it is missing, and prints its folder, which holds root.tar and debs/, the packages runs in
# the root have downloaded (kept so that later runs need not fetch them again).
#
# It is kept outside the clone, in ${VELOMARK_CACHE:-/var/cache/velomark}/fresh-root-KEY, KEY a
# hash of make_root.sh: a changed script makes a new root (scripts/lib/cached_image.sh). When a
# root is made, those unused for two days are removed. To clear the cache:
#   rm -rf "${VELOMARK_CACHE:-/var/cache/velomark}"/fresh-root-*
# Needs root.
#
# Usage: folder=$(scripts/fresh_root/cached_root.sh)    progress on standard error
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=scripts/lib/cached_image.sh
. "$here/../lib/cached_image.sh"
folder=$cache/fresh-root-$(cache_key "$here/make_root.sh")

if [ -f "$folder/root.tar" ]; then
  touch "$folder"
  echo "$folder"
  exit 0
fi

lock_cache fresh-root
if [ ! -f "$folder/root.tar" ]; then
  rm -rf "$folder.making" "$folder"
  mkdir -p "$folder.making/debs"
  make_then_move "the fresh root" 2 "$folder" "$folder.making/make.log" \
    "$here/make_root.sh" "$folder.making/root.tar"
  prune_cache 'fresh-root-*' "$folder"
fi
echo "$folder"
