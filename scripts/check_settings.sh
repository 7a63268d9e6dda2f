#!/usr/bin/env bash
# Checks a game folder's SAMPFUNCS/Velomark/Velomark.ini as the plug-in reads it and lists every
# problem with its line; exits 0 with "settings OK" when there is none. Run it before starting
# the game:
#   scripts/check_settings.sh ~/my-game      (default: the bundled assets/)
# It installs nothing and needs no root: it uses the velomark-sim that scripts/build_sim.sh (or
# scripts/demo.sh) built, brought up to date with the sources first.
set -euo pipefail
game_dir=$(realpath "${1:-$(dirname "$0")/../assets}")
cd "$(dirname "$0")/.."

. scripts/lib/build_dirs.sh
sim=$player_build/sim/velomark-sim
if [ ! -x "$sim" ]; then
  echo "check_settings.sh: velomark-sim is not built yet;" \
    "build it once with scripts/build_sim.sh" >&2
  exit 2
fi
# A build another user made (the demo run as root) cannot be brought up to date by this one.
if [ ! -w "$player_build" ]; then
  echo "check_settings.sh: $player_build belongs to another user (was the demo run as root?);" \
    "make it yours: sudo chown -R $(id -un) build" >&2
  exit 2
fi
build_player
exec "$sim" --check --game-dir "$game_dir"
