#!/usr/bin/env bash
# Boots the guest under QEMU's full-system emulation (this machine's kernel runs no 32-bit code,
# and wine32 under qemu-user spends most of a minute on every process start), runs SHARE/job.sh in
# it and waits until it powers off. SHARE is shared with the guest as /share. The guest's console
# goes to standard output. Exits with the job's exit status, or 1 if the job left none.
#
# The disk is used through a throwaway overlay, so every run starts from the image as built and
# runs can share it, unless --writable is given (used once, to make the wine prefix in it).
#
# SMAP is turned off: with it, QEMU 7.2's emulation faults on the return to 32-bit user code
# and kills every 32-bit wine process.
#
# Usage: scripts/win32_guest/run_vm.sh [--writable] IMAGES DISK SHARE
#   IMAGES  the folder with vmlinuz and initrd.img (scripts/win32_guest/images.sh prints it)
#   DISK    the ext4 image to boot
#   Environment: VELOMARK_GUEST_TIMEOUT, seconds before the guest is stopped (default 1800).
set -euo pipefail
snapshot=(-snapshot)
if [ "${1:-}" = --writable ]; then
  snapshot=()
  shift
fi
images=${1:?usage: run_vm.sh [--writable] IMAGES DISK SHARE}
disk=${2:?usage: run_vm.sh [--writable] IMAGES DISK SHARE}
share=$(realpath "${3:?usage: run_vm.sh [--writable] IMAGES DISK SHARE}")

rm -f "$share/job.status" "$share/job.log"
status=0
timeout --foreground -k 10 "${VELOMARK_GUEST_TIMEOUT:-1800}" \
  qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -cpu max,smap=off -smp 2 -m 2048 \
  -nographic -no-reboot -nodefaults -serial stdio "${snapshot[@]}" \
  -kernel "$images/vmlinuz" -initrd "$images/initrd.img" \
  -append "root=/dev/vda rw console=ttyS0 init=/sbin/velomark-guest-init panic=-1 loglevel=4 \
mitigations=off" \
  -drive "file=$disk,if=virtio,format=raw,cache=unsafe" \
  -virtfs "local,path=$share,mount_tag=share,security_model=none,id=share" </dev/null ||
  status=$?
if [ "$status" -ne 0 ]; then
  echo "run_vm.sh: QEMU ended with status $status (124: stopped after the time limit)" >&2
  exit 1
fi
if [ ! -f "$share/job.status" ]; then
  echo "run_vm.sh: the guest left no job status" >&2
  exit 1
fi
exit "$(tr -d '\r\n ' <"$share/job.status")"
