#!/usr/bin/env bash
# Makes sure this machine has the guest images, builds what is missing, and prints the folder that
# holds them: vmlinuz, initrd.img and base.img, the guest system (build_image.sh, about 7 minutes),
# and prefix-KEY.img, a copy of base.img with the 32-bit wine prefix made in it (make_prefix.sh,
# about 3 minutes under emulation: made once, not per run).
#
# They are kept outside the clone, in ${VELOMARK_CACHE:-/var/cache/velomark}/win32-guest-KEY,
# each KEY a hash of the scripts that make that image: a changed script rebuilds only what it
# makes. When images are built, those unused for two days are removed. To clear the cache:
#   rm -rf "${VELOMARK_CACHE:-/var/cache/velomark}"/win32-guest-*
# Building needs root (through sudo if it is not) and about 7 GB of disk; the images take 4.6 GB.
#
# Usage: disk=$(scripts/win32_guest/images.sh)
#   prints the prefix image's path (its folder holds the kernel); progress on standard error.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
cache=${VELOMARK_CACHE:-/var/cache/velomark}

hash_of() { cat "$@" | sha256sum | cut -c1-16; }
images=$cache/win32-guest-$(hash_of "$here/build_image.sh" "$here/guest_init")
prefix=$images/prefix-$(hash_of "$here/guest_wine.sh" "$here/make_prefix.sh").img

if [ -f "$prefix" ]; then
  touch "$images" 2>/dev/null || true
  echo "$prefix"
  exit 0
fi
# Building needs root (mmdebstrap, and mkfs.ext4 keeping the files' owners).
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    exec sudo VELOMARK_CACHE="$cache" "$0"
  fi
  echo "images.sh: building the guest images needs root; run it as root" >&2
  exit 1
fi

mkdir -p "$cache"
exec 8>"$cache/win32-guest.lock"
flock 8   # one builder at a time; the others wait and then find the images built

if [ ! -f "$images/base.img" ]; then
  work=$images.building
  rm -rf "$work" "$images"
  mkdir -p "$work"
  started=$SECONDS
  echo "images.sh: building the guest system into $images (about 7 minutes)" >&2
  if ! "$here/build_image.sh" "$work" >"$work/build.log" 2>&1; then
    tail -n 30 "$work/build.log" >&2
    echo "images.sh: building the guest system failed; the log is $work/build.log" >&2
    exit 1
  fi
  mv "$work" "$images"
  echo "TIME guest system built: $((SECONDS - started)) s" >&2
fi

if [ ! -f "$prefix" ]; then
  started=$SECONDS
  echo "images.sh: making the wine prefix in a copy of the guest system (about 4 minutes)" >&2
  rm -rf "$images"/prefix-*   # a failed run may have left its share folder
  share=$images/prefix-share
  rm -rf "$share"
  mkdir -p "$share"
  cp "$here/guest_wine.sh" "$share/guest_wine.sh"
  cp "$here/make_prefix.sh" "$share/job.sh"
  cp --sparse=always "$images/base.img" "$prefix.making"
  if ! "$here/run_vm.sh" --writable "$images" "$prefix.making" "$share" \
    >"$images/prefix.log" 2>&1; then
    tail -n 30 "$images/prefix.log" >&2
    echo "images.sh: making the wine prefix failed; the log is $images/prefix.log" >&2
    exit 1
  fi
  rm -rf "$share"
  mv "$prefix.making" "$prefix"
  echo "TIME wine prefix made (boot included): $((SECONDS - started)) s" >&2
fi

touch "$images"
find "$cache" -maxdepth 1 -name 'win32-guest-*' ! -path "$images" -mtime +1 -exec rm -rf {} +
echo "$prefix"
