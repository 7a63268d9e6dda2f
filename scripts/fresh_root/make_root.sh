#!/usr/bin/env bash
# Makes a player's fresh Debian 12 machine as a tarball: the minimal system (mmdebstrap's
# minbase: the essential and required packages, apt) from this machine's own apt sources, plus
# what a fresh desktop install gives its first user: an account, "player", that may run commands
# as root through sudo. Nothing a build needs is in it; the player's commands must install that.
# Needs root and mmdebstrap; takes about 2 minutes, and about 200 MB for the tarball.
#
# Usage: scripts/fresh_root/make_root.sh OUT.tar
set -euo pipefail
out=${1:?usage: make_root.sh OUT.tar}

# This machine's apt sources, in either format; mmdebstrap copies them into the root.
sources=()
for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
  if [ -s "$file" ]; then
    sources+=("$file")
  fi
done
if [ ${#sources[@]} -eq 0 ]; then
  echo "make_root.sh: this machine has no apt sources to make the root from" >&2
  exit 1
fi

player='chroot "$1" useradd --create-home --shell /bin/bash player
echo "player ALL=(ALL:ALL) NOPASSWD: ALL" >"$1/etc/sudoers.d/player"
chmod 440 "$1/etc/sudoers.d/player"'
# Each run installs a compiler and libraries into a root it then throws away: dpkg need not wait
# for every file to reach the disk. (The packages a build needs are the same either way.)
unsafe_io='echo force-unsafe-io >"$1/etc/dpkg/dpkg.cfg.d/velomark-unsafe-io"'
mmdebstrap --variant=minbase --include=sudo --customize-hook="$player" \
  --customize-hook="$unsafe_io" \
  bookworm "$out" "${sources[@]}"
