#!/usr/bin/env bash
# Builds the guest system in which the 32-bit Windows programs run: Debian 12 for amd64 with i386
# as a second architecture and wine32, from Debian's packages, fetched through this machine's own
# apt sources. Writes into the folder DIR: vmlinuz and initrd.img (booted directly by QEMU) and
# base.img, an ext4 image of the whole system whose first process is guest_init.
# Needs root, mmdebstrap and e2fsprogs, about 5 GB of disk while building; takes about 7 minutes.
#
# Usage: scripts/win32_guest/build_image.sh DIR
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
out=${1:?usage: build_image.sh DIR}
root=$out/rootfs

sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list
if [ ! -f "$sources" ]; then
  echo "build_image.sh: this machine has no apt sources file to build the guest from" >&2
  exit 1
fi

rm -rf "$root"
mkdir -p "$root"
# The initramfs must find the root disk (virtio) and later the shared folder (9p) by itself.
initramfs_modules='printf "%s\n" virtio_pci virtio_blk ext4 9p 9pnet_virtio \
  >>"$1/etc/initramfs-tools/modules"
echo MODULES=list >"$1/etc/initramfs-tools/conf.d/modules.conf"
chroot "$1" update-initramfs -u -k all'
mmdebstrap --variant=apt --architectures=amd64,i386 \
  --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/man/*' \
  --dpkgopt='path-exclude=/usr/share/locale/*' \
  --include=linux-image-amd64,initramfs-tools,kmod,udev,mount,procps \
  --include=wine,wine64,wine32:i386,libwine:i386 \
  --customize-hook="$initramfs_modules" \
  --customize-hook="install -m 755 '$here/guest_init' \"\$1/sbin/velomark-guest-init\"" \
  bookworm "$root" "$sources"

cp "$(readlink -f "$root/vmlinuz")" "$out/vmlinuz"
cp "$(readlink -f "$root/initrd.img")" "$out/initrd.img"
rm -f "$out/base.img"
mkfs.ext4 -q -L velomark-guest -d "$root" "$out/base.img" 4G
rm -rf "$root"
