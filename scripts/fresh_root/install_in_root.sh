#!/usr/bin/env bash
# Makes the contributor's fresh root (cached_dev_root.sh keeps it): extracts the player's fresh
# root into OUT/root and runs there, as root, the test command's first stage,
# scripts/install_deps.sh, copied in from the clone with the files it reads; apt's downloads go
# to OUT/debs. The copies are removed afterwards; what stays is what the install put there.
# Needs root.
#
# Usage: scripts/fresh_root/install_in_root.sh ROOT.tar OUT CLONE FILE...
#   FILE  a path relative to CLONE that the install reads (install_deps.sh first)
set -euo pipefail
tar=${1:?usage: install_in_root.sh ROOT.tar OUT CLONE FILE...}
out=${2:?usage: install_in_root.sh ROOT.tar OUT CLONE FILE...}
clone=${3:?usage: install_in_root.sh ROOT.tar OUT CLONE FILE...}
shift 3
root=$out/root
tar -xf "$tar" -C "$root" --numeric-owner
cp /etc/resolv.conf "$root/etc/resolv.conf.velomark" && mv "$root/etc/resolv.conf.velomark" \
  "$root/etc/resolv.conf"
# What this machine's network asks of a client, as its apt sources are (make_root.sh): the
# certificate authorities the machine adds to Debian's, taken in when the root's ca-certificates
# package is installed, and npm's settings of the machine.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
if [ -f /etc/npmrc ]; then cp /etc/npmrc "$root/etc/npmrc"; fi
installer=/var/tmp/velomark-install
mkdir -m 0700 "$root$installer"
for file in "$@"; do
  mkdir -p "$root$installer/$(dirname "$file")"
  cp "$clone/$file" "$root$installer/$file"
done

. "$(dirname "$0")/../lib/in_root.sh"
in_root --bind "$out/debs:/var/cache/apt/archives" "$root" HOME=/root "$installer/$1"
rm -rf "$root$installer"
