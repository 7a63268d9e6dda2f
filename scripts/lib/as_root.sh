# shellcheck shell=bash
# Sourced: the one way a script becomes root. As root it runs on; otherwise it goes through sudo
# when there is one, and else stops with a line saying what needs root.
#
#   . "$(dirname "$0")/lib/as_root.sh"   (the path as seen from the sourcing script)
#   run_as_root WHY COMMAND...      runs one command as root
#   rerun_as_root WHY "$0" "$@"     runs the calling script again as root and never returns,
#                                   unless already root; VELOMARK_CACHE goes along when set
# WHY ends "needs root to ...", in the calling script's name.

as_root_refuse() {
  echo "$(basename "$0"): needs root $1; run it as root" >&2
  exit 1
}

run_as_root() {
  local why=$1
  shift
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    as_root_refuse "$why"
  fi
}

rerun_as_root() {
  local why=$1
  shift
  [ "$(id -u)" -ne 0 ] || return 0
  command -v sudo >/dev/null || as_root_refuse "$why"
  # sudo starts from a clean environment; the cache's folder is the one setting the scripts
  # that need root share with their caller.
  if [ -n "${VELOMARK_CACHE:-}" ]; then
    exec sudo VELOMARK_CACHE="$VELOMARK_CACHE" "$@"
  fi
  exec sudo "$@"
}
