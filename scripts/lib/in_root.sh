# Sourced by the scripts that run commands in a Debian root of their own (the fresh roots of
# scripts/fresh_root/ and the stages that use them): the one way in.
#
#   in_root [OPTION...] ROOT COMMAND...
#     --overlay LOWER:WORK  ROOT is first made an overlay of the folder LOWER, its changes in
#                           WORK/upper (WORK/work beside it), gone with the command
#     --bind FROM:TO        the folder FROM mounted at TO in the root (TO made if missing)
#     --sys                 /sys too (the browser tests' Chromium reads it)
#
# COMMAND runs as root by chroot with an empty environment but PATH and LANG (give more as
# NAME=VALUE words before the command, as env(1) takes them), with /proc and /dev, in a mount and
# process namespace of its own: every mount goes, and every process started in the root ends,
# when the command does, however it ends. Needs root.
in_root() {
  local overlay= sys= binds=()
  while [ $# -gt 0 ]; do
    case $1 in
      --overlay) overlay=$2; shift 2 ;;
      --bind) binds+=("$2"); shift 2 ;;
      --sys) sys=1; shift ;;
      *) break ;;
    esac
  done
  local root=${1:?usage: in_root [OPTION...] ROOT COMMAND...}
  shift
  # shellcheck disable=SC2016 # expanded by the inner shell
  unshare --mount --pid --fork --kill-child --propagation private -- \
    bash -c 'set -e; root=$1 overlay=$2 sys=$3; shift 3
      if [ -n "$overlay" ]; then
        work=${overlay#*:}
        mount -t overlay overlay \
          -o "lowerdir=${overlay%%:*},upperdir=$work/upper,workdir=$work/work" "$root"
      fi
      mount -t proc proc "$root/proc"
      mount --rbind /dev "$root/dev"
      if [ -n "$sys" ]; then mount --rbind /sys "$root/sys"; fi
      while [ "$1" != -- ]; do
        mkdir -p "$root${1#*:}"
        mount --bind "${1%%:*}" "$root${1#*:}"
        shift
      done
      shift
      exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"' \
    in_root "$root" "$overlay" "$sys" "${binds[@]}" -- "$@"
}
