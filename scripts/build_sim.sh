#!/usr/bin/env bash
# Installs what is missing of a player's build (asking dpkg first: no apt, no root when nothing
# is) and builds the module and velomark-sim for players (Release, in build/release). Prints
# nothing but the build's errors; the tool is build/release/sim/velomark-sim.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh --player

. scripts/lib/build_dirs.sh
build_player
