#!/usr/bin/env bash
# The players' tools as a player on Windows uses them, under wine64 with the x86_64 build packed as
# VelomarkTools.zip is (scripts/tools/pack_tools.sh): the game folder dropped on
# "Check settings.cmd" and "Preview HUD.cmd" (run by cmd.exe), for game folders whose paths hold
# spaces, Cyrillic and accented letters, or lie on other drives (one at a drive's root), with the
# settings file and the plug-in read-only. Fails unless
#   - the check prints what the native check prints, with the same exit status, and finds the
#     faults planted in a layout by the installed plug-in's draws;
#   - the preview's snapshots have the native preview's pixels, file for file;
#   - a preview in the way of a player's file stops with one line naming it and exit status 2;
#   - a game folder longer than Windows' old limit of 260 characters, where Windows' settings
#     reader reads nothing, is checked with an error saying so.
#
# Usage: scripts/stages/test_windows_tools.sh [NATIVE_BUILD]   (default build/test)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/wine_env.sh
. scripts/lib/build_dirs.sh
. scripts/lib/windows_cases.sh

native=$(realpath -m "${1:-build/test}")
work=$PWD/build/windows-tools
require_wine64_build test_windows_tools.sh
build_native "$native" velomark velomark-sim
build_windows_x86_64 velomark velomark-sim
scripts/tools/pack_plugin.sh "$windows_x86_64"
scripts/tools/pack_tools.sh "$windows_x86_64"

rm -rf "$work"
mkdir -p "$work/tools"
unzip -q "$windows_x86_64/VelomarkTools.zip" -d "$work/tools"
start_wine windows-tools
# Drives D: and E: are folders of the work folder.
for drive in d e; do
  mkdir -p "$work/drive-$drive"
  rm -f "$WINEPREFIX/dosdevices/$drive:"
  ln -s "$work/drive-$drive" "$WINEPREFIX/dosdevices/$drive:"
done

# make_game FOLDER: the bundled settings and textures and the Windows plug-in as Velomark.zip
# holds it (stripped), read-only.
make_game() {
  mkdir -p "$1"
  cp -R assets/SAMPFUNCS "$1/"
  unzip -p "$windows_x86_64/Velomark.zip" SAMPFUNCS/Velomark.sf >"$1/SAMPFUNCS/Velomark.sf"
  chmod a-w "$1/SAMPFUNCS/Velomark.sf" "$1/SAMPFUNCS/Velomark/Velomark.ini"
}

# The game folders: the Unix path and the path as the player's Windows names it.
long=$work/drive-d/$(printf 'Очень длинное имя папки %s/' 1 2 3 4 5 6 7 8 9 10)Игра
games=("$work/Мои игры/Моя игра (копия)" "$work/drive-d/Jeux vidéo/Élan" "$work/drive-e"
  "$work/Мои игры/Сломанная игра")
windows_paths=('Z:'"${games[0]//\//\\}" 'D:\Jeux vidéo\Élan' 'E:\' 'Z:'"${games[3]//\//\\}")
long_windows=D:${long#"$work/drive-d"}
long_windows=${long_windows//\//\\}
for game in "${games[@]}" "$long"; do make_game "$game"; done
# The broken one: settings with warnings (an error would keep the plug-in from starting, and from
# loading its textures), a damaged texture and a missing one. Among the warnings, faults of the
# layout that the plug-in's draws show (layout_faults), and stars off the screen that it does not
# draw, as their texture is the damaged one.
broken=${games[3]}
chmod u+w "$broken/SAMPFUNCS/Velomark/Velomark.ini"
sed -i -e '/^\[Radar\]/,/^\[/ s/^fX=\(.*\)/fX=\1px/' -e '/^\[Money\]/a fWidht=3' \
  -e '/^\[RadarBar\]/,/^\[/ s/^fX=.*/fX=600/' -e '/^\[Ammo\]/,/^\[/ s/^fYOffset=.*/fYOffset=-4/' \
  -e '/^\[Money\]/,/^\[/ s/^fLetterWidth=.*/fLetterWidth=1.5/' \
  -e '/^\[Crosshair\]/,/^\[/ s/^iReadyColorA=.*/iReadyColorA=0/' \
  -e '/^\[Star\]/,/^\[/ s/^fX=.*/fX=700/' "$broken/SAMPFUNCS/Velomark/Velomark.ini"
layout_faults=("RadarBar.fX: the radar bar reaches 60 canvas units past the right edge"
  "Ammo.fX: the ammo covers part of the money while the money shows a change"
  "Money.fLetterWidth: the money's letters are drawn 3 × 29 pixels at 1280 × 720"
  "Crosshair.iReadyColorA: alpha 0")
head -c 100 assets/SAMPFUNCS/Velomark/star/star.png >"$broken/SAMPFUNCS/Velomark/star/star.png"
rm "$broken/SAMPFUNCS/Velomark/crosshairs/smg.png"
if [ ${#long_windows} -le 260 ]; then
  echo "test_windows_tools.sh: the long game path is only ${#long_windows} characters" >&2
  exit 1
fi

failures=0
fail() { echo "test_windows_tools.sh: $*" >&2; failures=$((failures + 1)); }
# run_cmd NAME.cmd GAME_WINDOWS_PATH OUTPUT: as Explorer runs a file a folder is dropped on, by
# cmd.exe with the folder's path as the argument. (Wine's "cmd /c call" loses the exit status, and
# its "cmd /c" takes the quotes of a name with spaces apart; wine runs a .cmd file by cmd.exe.)
run_cmd() {
  local status=0
  (cd "$work/tools" && "$wine" "$1" "$2" </dev/null >"$3.crlf" 2>&1) || status=$?
  tr -d '\r' <"$3.crlf" >"$3"
  return "$status"
}

for i in "${!games[@]}"; do
  game=${games[$i]}
  shown=${windows_paths[$i]}
  out=$work/results/$i
  mkdir -p "$out"

  # The check: the native check's lines first, then the window's pause; the same status.
  native_status=0
  windows_status=0
  "$native/sim/velomark-sim" --check --game-dir "$game" >"$out/native.check" 2>&1 ||
    native_status=$?
  run_cmd "Check settings.cmd" "$shown" "$out/windows.check" || windows_status=$?
  if [ "$windows_status" -ne "$native_status" ]; then
    fail "$shown: Check settings.cmd exits $windows_status, the native check $native_status"
  fi
  if ! diff -u --label "native check" --label "Check settings.cmd on $shown" "$out/native.check" \
    <(head -n "$(wc -l <"$out/native.check")" "$out/windows.check"); then
    fail "$shown: Check settings.cmd prints other lines than the native check"
  fi

  # The preview: the same pixels as the native one, drawn in a copy of the game folder at the
  # same sizes (wine's screen size among them).
  if ! run_cmd "Preview HUD.cmd" "$shown" "$out/windows.preview"; then
    fail "$shown: Preview HUD.cmd failed: $(cat "$out/windows.preview")"
    continue
  fi
  if ! compare_windows_preview "$game/Velomark preview" "$game" "$native" "$out/native-game" \
    "Preview HUD.cmd on $shown"; then
    fail "$shown: the preview's snapshots differ from the native ones"
  fi
done

# The broken game folder: each fault of its layout found, by the draws of the Windows plug-in as
# by the native one's, and not the stars it does not draw; the damaged and the missing texture
# each named on a warning line of the preview.
for fault in "${layout_faults[@]}"; do
  if ! grep -qF "warning: $fault" "$work/results/3/windows.check"; then
    fail "Check settings.cmd on the broken game folder does not find '$fault'"
  fi
done
if grep -qF "Star.fX" "$work/results/3/windows.check"; then
  fail "Check settings.cmd warns of stars the plug-in does not draw"
fi
for texture in 'star[/\]star.png' 'crosshairs[/\]smg.png'; do
  if [ "$(grep -F "warning: cannot" "$work/results/3/windows.preview" | grep -cE "$texture")" != 1 ]
  then
    fail "the preview of the broken game folder does not name $texture on one warning line"
  fi
done

# A second preview replaces its own snapshots; a player's file in the way stops it, untouched.
game=${games[0]}
if ! run_cmd "Preview HUD.cmd" "${windows_paths[0]}" "$work/results/again.preview"; then
  fail "a second Preview HUD.cmd failed: $(cat "$work/results/again.preview")"
fi
mine="$game/Velomark preview/800x600 07 reloading.png"
echo "the player's own" >"$mine"
status=0
run_cmd "Preview HUD.cmd" "${windows_paths[0]}" "$work/results/in-the-way.preview" || status=$?
errors=$(grep -c '^velomark-sim: ' "$work/results/in-the-way.preview" || true)
if [ "$status" -ne 2 ] || [ "$errors" -ne 1 ] ||
  ! grep -qF '800x600 07 reloading.png: not written by the preview' \
    "$work/results/in-the-way.preview" || [ "$(cat "$mine")" != "the player's own" ]; then
  fail "a preview in the way of a player's file: status $status, output:" \
    "$(cat "$work/results/in-the-way.preview")"
fi

# The long path: the check says why the plug-in would read nothing there; the preview runs.
status=0
run_cmd "Check settings.cmd" "$long_windows" "$work/results/long.check" || status=$?
if [ "$status" -ne 1 ] ||
  ! grep -qF "Windows reads no settings file at a path longer than 259" "$work/results/long.check"
then
  fail "Check settings.cmd on a ${#long_windows}-character path: status $status, output:" \
    "$(cat "$work/results/long.check")"
fi
if ! run_cmd "Preview HUD.cmd" "$long_windows" "$work/results/long.preview"; then
  fail "Preview HUD.cmd on a ${#long_windows}-character path failed:" \
    "$(cat "$work/results/long.preview")"
fi

# A game folder without the plug-in: the preview says where it looked, and writes nothing.
bare="$work/Мои игры/Без плагина"
cp -R assets "$bare"
status=0
run_cmd "Preview HUD.cmd" 'Z:'"${bare//\//\\}" "$work/results/bare.preview" || status=$?
if [ "$status" -ne 2 ] || [ -e "$bare/Velomark preview" ] ||
  ! grep -qF 'Без плагина\SAMPFUNCS\Velomark.sf: no plug-in file there' "$work/results/bare.preview"
then
  fail "Preview HUD.cmd without a plug-in: status $status, output: $(cat "$work/results/bare.preview")"
fi

if [ "$failures" -ne 0 ]; then
  echo "test_windows_tools.sh: $failures failures; the runs are in $work" >&2
  exit 1
fi
echo "test_windows_tools.sh: Check settings.cmd and Preview HUD.cmd under wine64 gave the native" \
  "check's lines and the native preview's pixels for ${#games[@]} game folders" \
  "(spaces, Cyrillic and accents, drives D: and E:\\, read-only files, broken settings and" \
  "textures), and said why the plug-in reads no settings at a ${#long_windows}-character path"
