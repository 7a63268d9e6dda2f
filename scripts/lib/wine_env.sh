# Sourced by the scripts that run Windows programs under wine64: a wine prefix of the calling
# script's own, and one wine server for all its runs, stopped when the script exits.
#
#   . scripts/lib/wine_env.sh
#   if wine_available; then start_wine NAME; "$wine" program.exe ...; fi

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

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
  { "$wineserver" -p || true; "$wine" wineboot --init; } </dev/null >/dev/null 2>&1
}
