#!/usr/bin/env bash
# Makes sure this machine has the contributor's fresh root: the player's fresh Debian 12 root
# (make_root.sh) in which scripts/install_deps.sh, the test command's first stage, has installed
# everything, as root, from Debian's packages (Node.js and npm included, Debian's own) and the
# browser tests' driver from the npm registry. It prints its folder, which holds root/, the
# system as a folder, for the native stage to use through a throwaway overlay
# (scripts/stages/test_native.sh), and debs/, the packages the install downloaded.
#
# It is kept outside the clone, in ${VELOMARK_CACHE:-/var/cache/velomark}/dev-root-KEY, KEY a hash
# of make_root.sh, install_deps.sh and the driver's lock: a change of what the test command
# installs makes it anew, so the list is proven on a fresh root each time it changes. When one is
# made, those unused for two days are removed; making one takes about as long as the install
# does on a new machine. To clear the cache:
#   rm -rf "${VELOMARK_CACHE:-/var/cache/velomark}"/dev-root-*
# Needs root.
#
# Usage: folder=$(scripts/fresh_root/cached_dev_root.sh)    progress on standard error
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
repo=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/lib/cached_image.sh
. "$here/../lib/cached_image.sh"
# What the install in the root reads, relative to the clone: install_in_root.sh copies them in.
installer=(scripts/install_deps.sh scripts/lib/as_root.sh tests/browser/package.json
  tests/browser/package-lock.json)
folder=$cache/dev-root-$(cd "$repo" && cache_key "$here/make_root.sh" "$here/install_in_root.sh" \
  "$here/../lib/in_root.sh" "${installer[@]}")

if [ -d "$folder/root" ]; then
  touch "$folder"
  echo "$folder"
  exit 0
fi

fresh=$("$here/cached_root.sh")
lock_cache dev-root
if [ ! -d "$folder/root" ]; then
  rm -rf --one-file-system "$folder.making" "$folder"
  mkdir -p "$folder.making/root" "$folder.making/debs"
  # Packages downloaded for an earlier key are offered again; apt checks each against the
  # root's own package lists.
  for kept in "$cache"/dev-root-*/debs; do
    [ -d "$kept" ] && cp -l "$kept"/*.deb "$folder.making/debs/" 2>/dev/null || true
  done
  make_then_move "the contributor's fresh root" 8 "$folder" "$folder.making/make.log" \
    "$here/install_in_root.sh" "$fresh/root.tar" "$folder.making" "$repo" "${installer[@]}"
  prune_cache 'dev-root-*' "$folder"
fi
echo "$folder"
