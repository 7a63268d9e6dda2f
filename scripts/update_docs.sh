#!/usr/bin/env bash
# Writes the pages of docs/ that come from the sources, after a change of what they list:
#   docs/settings.md      from the settings table, the players' words for the settings and the
#                         bundled Velomark.ini (velomark-settings-page, built here)
#   docs/test-stages.md   from the stages of scripts/test.sh (scripts/tools/test_stages_page.py)
#                         and the measured times at its end: those the page holds, or with
#                         --times those scripts/test.sh has just measured (it passes them)
# The tests DocsPagesTest.* fail while a committed page differs from what this writes.
#   scripts/update_docs.sh [--times FILE] [BUILD_DIR]   (default: build/test, scripts/test.sh's)
set -euo pipefail
cd "$(dirname "$0")/.."

times=(--page docs/test-stages.md)
if [ "${1-}" = --times ]; then
  times=(--times "$(realpath "${2:?usage: update_docs.sh [--times FILE] [BUILD_DIR]}")")
  shift 2
fi
build=${1:-build/test}
. scripts/lib/build_dirs.sh
build_native "$build" velomark-settings-page

"$build/sim/velomark-settings-page" assets/SAMPFUNCS/Velomark/Velomark.ini >docs/settings.md
page=$(python3 scripts/tools/test_stages_page.py scripts/test.sh "${times[@]}")
printf '%s\n' "$page" >docs/test-stages.md
git --no-pager diff --stat -- docs/settings.md docs/test-stages.md 2>/dev/null || true
