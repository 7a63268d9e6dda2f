#!/usr/bin/env bash
# Makes sure this machine has the guest images, builds what is missing, and prints the folder that
# holds them: vmlinuz, initrd.img and base.img, the guest system (build_image.sh, about 7 minutes),
# and prefix-KEY.img, a copy of base.img with the 32-bit wine prefix made in it (make_prefix.sh,
# about 3 minutes under emulation: made once, not per run).
#
# They are kept outside the clone, in ${VELOMARK_CACHE:-/var/cache/velomark}/win32-guest-KEY,
# each KEY a hash of the scripts that make that image: a changed script rebuilds only what it
# makes (scripts/lib/cached_image.sh). When images are built, those unused for two days are
# removed. To clear the cache:
#   rm -rf "${VELOMARK_CACHE:-/var/cache/velomark}"/win32-guest-*
# Building needs root (through sudo if it is not) and about 7 GB of disk; the images take 4.6 GB.
#
# Usage: disk=$(scripts/win32_guest/images.sh)
#   prints the prefix image's path (its folder holds the kernel); progress on standard error.
#        scripts/win32_guest/images.sh --system-only
#   makes only the guest system, mostly downloads (scripts/test.sh starts it while it builds);
#   prints nothing.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=scripts/lib/as_root.sh
. "$here/../lib/as_root.sh"
# shellcheck source=scripts/lib/cached_image.sh
. "$here/../lib/cached_image.sh"

images=$cache/win32-guest-$(cache_key "$here/build_image.sh" "$here/guest_init")
prefix=$images/prefix-$(cache_key "$here/guest_wine.sh" "$here/make_prefix.sh").img

system_only=false
[ "${1:-}" != --system-only ] || system_only=true

if [ -f "$prefix" ] || { $system_only && [ -f "$images/base.img" ]; }; then
  touch "$images" 2>/dev/null || true
  $system_only || echo "$prefix"
  exit 0
fi
# Building needs root (mmdebstrap, and mkfs.ext4 keeping the files' owners).
rerun_as_root "to build the guest images" "$0" "$@"

# The prefix is made by the guest itself: a writable copy of the guest system booted once with
# make_prefix.sh as its job. Run as make_then_move's command, that is as an "if" condition, where
# errexit does not hold: each step says itself when it fails.
make_prefix_image() {
  local share=$images/prefix-share
  rm -rf "$share" && mkdir -p "$share" &&
    cp "$here/guest_wine.sh" "$share/guest_wine.sh" &&
    cp "$here/make_prefix.sh" "$share/job.sh" &&
    cp --sparse=always "$images/base.img" "$prefix.making" &&
    "$here/run_vm.sh" --writable "$images" "$prefix.making" "$share" &&
    rm -rf "$share"
}

lock_cache win32-guest
if [ ! -f "$images/base.img" ]; then
  rm -rf "$images.making" "$images"
  mkdir -p "$images.making"
  make_then_move "the guest system" 7 "$images" "$images.making/build.log" \
    "$here/build_image.sh" "$images.making"
fi
$system_only && exit 0

if [ ! -f "$prefix" ]; then
  rm -rf "$images"/prefix-*   # a failed run may have left its share folder
  make_then_move "the wine prefix in a copy of the guest system" 4 "$prefix" \
    "$images/prefix.log" make_prefix_image
fi

touch "$images"
prune_cache 'win32-guest-*' "$images"
echo "$prefix"
