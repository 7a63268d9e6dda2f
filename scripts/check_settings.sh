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

. scripts/build_dirs.sh
sim=$player_build/sim/velomark-sim
if [ ! -x "$sim" ]; then
  echo "check_settings.sh: velomark-sim is not built yet;" \
    "build it once with scripts/build_sim.sh" >&2
  exit 2
fi
build_player
exec "$sim" --check --game-dir "$game_dir"
