# Sourced by the scripts that run Windows programs under wine64: a wine prefix of the calling
# script's own, and one wine server for all its runs, stopped when the script exits; each run
# with a time limit (scripts/lib/time_limit.sh).
#
#   . scripts/lib/wine_env.sh
#   if wine_available; then start_wine NAME; limited "$wine_run_limit" NAME "$wine" program.exe ...
#   read_only FOLDER; limited "$wine_run_limit" NAME "${ro_run[@]}" "$wine" program.exe ...
#   end_read_only FOLDER

# shellcheck source=scripts/lib/time_limit.sh
. scripts/lib/time_limit.sh

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# The limits of a run under wine64, in seconds. A play, a check or a probe takes under a second
# and a preview about 6 s (measured on a two-core machine; a few times that beside builds), so a
# run still going at 120 s is stuck, not slow. The editor runs until the stage stops it, which it
# does within a minute or two of its start; wine's making of a new prefix takes 10 to 20 s.
wine_run_limit=120
wine_editor_limit=300
wine_start_limit=300

wine_available() { [ -x "$wine" ] && [ -x "$wineserver" ]; }

# require_wine64_build SCRIPT: stops the calling script unless wine64 and MinGW-w64 for x86_64,
# which build what it runs, are installed.
require_wine64_build() {
  if ! wine_available || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "$1: needs wine64 and MinGW-w64 for x86_64 (scripts/install_deps.sh)" >&2
    exit 1
  fi
}

# start_wine NAME: a new prefix in a private folder of the script's own (mktemp -d, 0700), so that
# no other user can have made or linked it beforehand, and stopping its server at the end stops no
# one else's; the folder goes when the script exits. NAME only labels the folder. The server is
# started without a hold on the script's output: a server that a run starts itself keeps that
# run's output open until it exits, and whoever reads that output waits for it.
start_wine() {
  wine_folder=$(mktemp -d "${TMPDIR:-/tmp}/velomark-$1-wine.XXXXXX")
  export WINEPREFIX="$wine_folder/prefix" WINEDEBUG=-all
  trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$wine_folder"' EXIT
  {
    "$wineserver" -p || true
    limited "$wine_start_limit" "wine's new prefix" "$wine" wineboot --init
  } </dev/null >/dev/null 2>&1
}

# read_only FOLDER: makes ro_run the command prefix that runs a program where FOLDER (a game
# folder, say) cannot be written: for root, whom permissions do not stop, on a read-only mount of
# it in a mount namespace of its own; for others, with its folders made read-only (its files stay
# writable, as under Program Files). Wine's server opens the files, so it runs in that namespace
# too: the one running now is stopped, and the next program starts one there (end_read_only
# stops that one again).
read_only() {
  if [ "$(id -u)" -eq 0 ]; then
    ro_run=(unshare -m sh -c \
      'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && shift && exec "$@"' \
      sh "$1")
    stop_wine_programs
  else
    ro_run=()
    find "$1" -type d -exec chmod a-w {} +
  fi
}
end_read_only() {
  if [ "$(id -u)" -eq 0 ]; then
    stop_wine_programs
  else
    find "$1" -type d -exec chmod u+w {} +
  fi
}

# stop_wine_programs: every program of the prefix ended, and its server; the next run starts one
# anew.
stop_wine_programs() {
  "$wineserver" -k 2>/dev/null || true
  limited "$wine_run_limit" "wine's server, its programs killed" "$wineserver" -w 2>/dev/null ||
    true
}
