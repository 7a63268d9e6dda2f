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
#     reader reads nothing, is checked with an error saying so;
#   - unzipped into a game folder, every tool opened there with a double-click (no argument)
#     works on that game folder, and changes nothing outside its folder but what it is for;
#   - an update while the game holds its plug-in says to close the game and changes nothing;
#     "Undo last install.cmd" and "Back to the bundled HUD.cmd" do what they say, and the
#     tools that install name "Undo last install.cmd" as the way back.
#
# Usage: scripts/stages/test_windows_tools.sh [NATIVE_BUILD]   (default build/test)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/wine_env.sh
. scripts/lib/build_dirs.sh
. scripts/lib/windows_cases.sh
. scripts/lib/release_files.sh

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
tools=$work/tools/$tools_folder
windows_sim=$work/tools/$tools_programs/velomark-sim.exe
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
run_cmd() { run_cmd_in "$tools" "$1" "$3" "$2"; }
# run_cmd_in FOLDER NAME.cmd OUTPUT ARGUMENT...: the same, in FOLDER (the .cmd file's path may be
# relative to it), with any arguments (a file and a folder dropped together), under ro_run if set.
# No browser opens: the editor's tools are stopped by stop_cmd.
run_cmd_in() {
  local status=0 folder=$1 name=$2 output=$3
  shift 3
  (cd "$folder" && BROWSER=true DISPLAY= limited "$wine_run_limit" "$name $*" "${ro_run[@]}" \
    "$wine" "$name" "$@" </dev/null >"$output.crlf" 2>&1) || status=$?
  tr -d '\r' <"$output.crlf" >"$output"
  return "$status"
}
ro_run=()

for i in "${!games[@]}"; do
  game=${games[$i]}
  shown=${windows_paths[$i]}
  out=$work/results/$i
  mkdir -p "$out"

  # The check: the native check's lines first, then the window's pause; the same status.
  native_status=0
  windows_status=0
  "$native/sim/velomark-sim" --check --game-dir "$game" --screen "$wine_main_display" \
    >"$out/native.check" 2>&1 || native_status=$?
  run_cmd "Check settings.cmd" "$shown" "$out/windows.check" || windows_status=$?
  if [ "$windows_status" -ne "$native_status" ]; then
    fail "$shown: Check settings.cmd exits $windows_status, the native check $native_status"
  fi
  if ! diff -u --label "native check" --label "Check settings.cmd on $shown" \
    <(game_folder_unnamed <"$out/native.check") \
    <(head -n "$(wc -l <"$out/native.check")" "$out/windows.check" | game_folder_unnamed); then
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
# Its first line names the game folder; then the one error.
errors=$(grep -v '^velomark-sim: the game folder ' "$work/results/in-the-way.preview" |
  grep -c '^velomark-sim: ' || true)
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

# listing GAME: every folder and file of the game folder, the files with their checksums, but
# not the folder the tools were unzipped into nor the preview's folder.
listing() {
  (cd "$1" && find . \( -path "./$tools_folder" -o -path './Velomark preview' \) -prune -o \
    -printf '%y %p\n' | sort && find . \( -path "./$tools_folder" -o \
    -path './Velomark preview' \) -prune -o -type f -exec sha256sum {} + | sort)
}
# without_backups: a listing without what an install keeps beside the HUD's files (the backups and
# the settings file's previous copy), which an undo leaves.
without_backups() { grep -v -e '/backups' -e '/Velomark\.ini\.bak$'; }
# windows_path PATH: a path under the work folder as Windows names it (drive Z:).
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
# editor_cmd FOLDER NAME.cmd OUTPUT ARGUMENT...: runs a tool that serves the editor until it says
# where, asks for the page and its settings (OUTPUT.settings) and stops it; status 1 if it served
# nothing. What the player types into its window is read from the file editor_input, if set.
editor_cmd() {
  local folder=$1 name=$2 output=$3 url token served=1
  shift 3
  (cd "$folder" && BROWSER=true DISPLAY= limited "$wine_editor_limit" "$name $*" "$wine" "$name" \
    "$@" <"${editor_input:-/dev/null}" >"$output" 2>&1) &
  local pid=$!
  for _ in $(seq 120); do
    grep -q 'the editor is at' "$output" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$output" | head -n 1 || true)
  if [ -n "$url" ]; then
    token=$(curl -s "$url/" | grep -o 'name="velomark-token" content="[0-9a-f]*"' |
      grep -o '[0-9a-f]\{32\}' || true)
    curl -s -H "X-Velomark-Token: $token" "$url/api/settings" >"$output.settings" &&
      [ -n "$token" ] && served=0
  fi
  # The editor runs until stopped: every program of this stage's own wine prefix is, and the
  # next run starts its server anew once this one is gone.
  stop_wine_programs
  wait "$pid" 2>/dev/null || true
  return "$served"
}

# The tools unzipped into a game folder, as "Extract here" does, beside the game folder's own
# SAMPFUNCS.dll (here not a DLL at all, so that loading it would fail the run), and opened there
# with a double-click, as Explorer runs them: no argument, the tools' folder the current one.
# Nothing outside the tools' folder is added or changed by the unzipping and the check; the
# preview adds only its own folder; the editor, trying a pack, and the game folder found by the
# tools from where they sit.
inside="$work/Мои игры/Игра с инструментами"
make_game "$inside"
echo "the game folder's own host framework" >"$inside/SAMPFUNCS.dll"
inside_tools=$inside/$tools_folder
listing "$inside" >"$work/results/inside.before"
unzip -q "$windows_x86_64/VelomarkTools.zip" -d "$inside"
unchanged_inside() {
  if ! diff -u --label "the game folder before" --label "$1" "$work/results/inside.before" \
    <(listing "$inside"); then
    fail "$1 added or changed something outside '$tools_folder' (diff above)"
  fi
}
unchanged_inside "after the tools were unzipped into it"
status=0
run_cmd_in "$inside_tools" "Check settings.cmd" "$work/results/inside.check" || status=$?
if [ "$status" -ne 0 ] || ! grep -qx 'settings OK' "$work/results/inside.check" ||
  ! grep -qF "the game folder $(windows_path "$inside")" "$work/results/inside.check"; then
  fail "Check settings.cmd opened in the game folder: status $status:" \
    "$(cat "$work/results/inside.check")"
fi
if ! run_cmd_in "$inside_tools" "Preview HUD.cmd" "$work/results/inside.preview" ||
  [ -z "$(ls "$inside/Velomark preview" 2>/dev/null)" ]; then
  fail "Preview HUD.cmd opened in the game folder: $(cat "$work/results/inside.preview")"
fi
unchanged_inside "the check and the preview opened from the tools in the game folder"
if ! editor_cmd "$inside_tools" "Edit layout.cmd" "$work/results/inside.edit-cmd" ||
  ! grep -qF "$(windows_path "$inside")\\SAMPFUNCS" "$work/results/inside.edit-cmd" ||
  ! grep -q '"Components.bMoney":"true"' "$work/results/inside.edit-cmd.settings"; then
  fail "Edit layout.cmd opened in the game folder: $(cat "$work/results/inside.edit-cmd")"
fi
if ! editor_cmd "$inside" "$tools_programs/velomark-sim.exe" "$work/results/inside.edit" --edit \
  --no-browser --port 0 --game-dir "$(windows_path "$inside")" ||
  ! grep -q '"Components.bMoney":"true"' "$work/results/inside.edit.settings"; then
  fail "the editor from the tools in the game folder: $(cat "$work/results/inside.edit")"
fi
unchanged_inside "the editor run from the tools in the game folder"
# Without the stand-in beside the programs, the tools say so, run from the game folder: they never
# look for a SAMPFUNCS.dll by its name, which would find the game folder's.
missing=$work/tools-without-host
rm -rf "$missing"
cp -R "$work/tools/$tools_programs" "$missing"
rm "$missing/SAMPFUNCS.dll"
status=0
(cd "$inside" && limited "$wine_run_limit" "the tools without their host" "$wine" \
  "$missing/velomark-sim.exe" --check --game-dir . </dev/null >"$work/results/without-host" 2>&1) ||
  status=$?
if [ "$status" -eq 0 ] || ! grep -qF "cannot load the tools' host framework" \
  "$work/results/without-host"; then
  fail "the tools without their stand-in host, run from the game folder: status $status," \
    "$(cat "$work/results/without-host")"
fi

# Sharing: "Share my HUD.cmd" writes the pack beside the game folder dropped on it, named after
# it, and never over a file that is there: a second share gets the next name. The game folders
# have Cyrillic and accented letters in their paths; one is read-only (its files, as the
# settings check's game folders are), which sharing only reads.
sharer="$work/Мои игры/Ma façon"
make_game "$sharer"
chmod u+w "$sharer/SAMPFUNCS/Velomark/Velomark.ini"
sed -i '/^\[Money\]/,/^\[/ s/^fX=.*/fX=333/' "$sharer/SAMPFUNCS/Velomark/Velomark.ini"
chmod a-w "$sharer/SAMPFUNCS/Velomark/Velomark.ini" "$sharer/SAMPFUNCS/Velomark"/*/*.png
listing "$sharer" >"$work/results/sharer.before"
pack="$work/Мои игры/Ma façon HUD.zip"
if ! run_cmd "Share my HUD.cmd" "$(windows_path "$sharer")" "$work/results/share" ||
  ! unzip -p "$pack" Velomark.ini 2>/dev/null | tr -d '\r' | grep -x 'fX=333' >/dev/null; then
  fail "Share my HUD.cmd wrote no pack with the game's settings at $pack:" \
    "$(cat "$work/results/share")"
fi
cp "$pack" "$work/results/first-share.zip" 2>/dev/null || true
if ! run_cmd "Share my HUD.cmd" "$(windows_path "$sharer")" "$work/results/share-again" ||
  ! cmp -s "$pack" "$work/results/first-share.zip" ||
  ! cmp -s "$pack" "$work/Мои игры/Ma façon HUD 2.zip"; then
  fail "a second Share my HUD.cmd did not leave the first pack and write the same bytes to" \
    "'Ma façon HUD 2.zip': $(cat "$work/results/share-again")"
fi
if ! diff -q "$work/results/sharer.before" <(listing "$sharer") >/dev/null; then
  fail "Share my HUD.cmd changed the game folder it shared"
fi
# Beside a game folder in a folder it may not write, the pack cannot land: it says so, writes
# nothing and exits with the tool's status.
locked_parent="$work/Program Files (x86)"
make_game "$locked_parent/Старая игра"
read_only "$locked_parent"
status=0
run_cmd "Share my HUD.cmd" "$(windows_path "$locked_parent/Старая игра")" \
  "$work/results/share-locked" || status=$?
end_read_only "$locked_parent"
ro_run=()
if [ "$status" -eq 0 ] || ! grep -q '^velomark-sim: ' "$work/results/share-locked" ||
  [ -n "$(find "$locked_parent" -maxdepth 1 -name '*.zip')" ]; then
  fail "Share my HUD.cmd beside a folder it may not write: status $status," \
    "$(cat "$work/results/share-locked")"
fi

# Installing the shared pack into a game folder with Cyrillic and accented letters, and undoing
# it: the settings become the pack's, and the undo brings the game folder back byte for byte.
taker="$work/Мои игры/Élodie и друзья"
make_game "$taker"
chmod u+w "$taker/SAMPFUNCS/Velomark/Velomark.ini"
listing "$taker" >"$work/results/taker.before"
if ! limited "$wine_run_limit" "the pack's install" "$wine" "$windows_sim" --install-pack \
  "$(windows_path "$pack")" --game-dir "$(windows_path "$taker")" </dev/null \
  >"$work/results/install" 2>&1 ||
  ! tr -d '\r' <"$taker/SAMPFUNCS/Velomark/Velomark.ini" | grep -x 'fX=333' >/dev/null; then
  fail "the pack's install into '$taker': $(cat "$work/results/install")"
fi
if ! limited "$wine_run_limit" "the undo" "$wine" "$windows_sim" --undo-install \
  --game-dir "$(windows_path "$taker")" </dev/null >"$work/results/undo" 2>&1 ||
  ! diff -u --label "before the install" --label "after the undo" "$work/results/taker.before" \
    <(listing "$taker" | without_backups) ; then
  fail "the undo in '$taker' did not bring the game folder back: $(cat "$work/results/undo")"
fi
# A read-only settings file and a game folder it may not write: refused, nothing changed.
chmod a-w "$taker/SAMPFUNCS/Velomark/Velomark.ini"
listing "$taker" >"$work/results/taker.read-only"
status=0
limited "$wine_run_limit" "an install over a read-only file" "$wine" "$windows_sim" \
  --install-pack "$(windows_path "$pack")" --game-dir "$(windows_path "$taker")" </dev/null \
  >"$work/results/install-read-only" 2>&1 || status=$?
if [ "$status" -eq 0 ] || ! diff -q "$work/results/taker.read-only" <(listing "$taker") >/dev/null
then
  fail "an install over a read-only settings file: status $status," \
    "$(cat "$work/results/install-read-only")"
fi
chmod u+w "$taker/SAMPFUNCS/Velomark/Velomark.ini"
listing "$taker" >"$work/results/taker.locked"
read_only "$taker"
status=0
limited "$wine_run_limit" "an install into a folder it may not write" "${ro_run[@]}" "$wine" \
  "$windows_sim" --install-pack "$(windows_path "$pack")" --game-dir "$(windows_path "$taker")" \
  </dev/null >"$work/results/install-locked" 2>&1 || status=$?
end_read_only "$taker"
ro_run=()
if [ "$status" -eq 0 ] || ! diff -q "$work/results/taker.locked" <(listing "$taker") >/dev/null
then
  fail "an install into a game folder it may not write: status $status," \
    "$(cat "$work/results/install-locked")"
fi

# Trying a pack: "Try HUD pack.cmd" opens the editor with the pack dropped on it, on the game
# folder the tools sit in, or on the one given beside the pack; nothing is installed.
listing "$inside" >"$work/results/inside.before"
if ! editor_cmd "$inside_tools" "Try HUD pack.cmd" "$work/results/try-inside" \
  "$(windows_path "$pack")" ||
  ! grep -qF "$(windows_path "$inside")\\SAMPFUNCS" "$work/results/try-inside"; then
  fail "Try HUD pack.cmd in the game folder did not serve the editor on it:" \
    "$(cat "$work/results/try-inside")"
fi
unchanged_inside "trying a pack"
if ! editor_cmd "$tools" "Try HUD pack.cmd" "$work/results/try-given" "$(windows_path "$pack")" \
  "$(windows_path "$taker")" ||
  ! grep -qF "$(windows_path "$taker")\\SAMPFUNCS" "$work/results/try-given"; then
  fail "Try HUD pack.cmd with the game folder given did not serve the editor on it:" \
    "$(cat "$work/results/try-given")"
fi
# Tools in a folder of their own and no game folder given: it asks for one, takes the folder the
# player drags into its window (its path in quotes), and stops when none comes. The path comes
# here through a pipe, which the console reads in its code page, not as the Unicode a folder
# dragged into the window gives: a game folder with a name in plain letters.
typed="$work/typed game"
cp -R "$taker" "$typed"
chmod -R u+w "$typed"
editor_input=$work/results/try-typed.input
printf '"%s"\r\n' "$(windows_path "$typed")" >"$editor_input"
if ! editor_cmd "$tools" "Try HUD pack.cmd" "$work/results/try-typed" "$(windows_path "$pack")" ||
  ! grep -qF "$(windows_path "$typed")\\SAMPFUNCS" "$work/results/try-typed"; then
  fail "Try HUD pack.cmd given the game folder in its window did not serve the editor on it:" \
    "$(cat "$work/results/try-typed")"
fi
unset editor_input
status=0
run_cmd_in "$tools" "Try HUD pack.cmd" "$work/results/try-alone" "$(windows_path "$pack")" ||
  status=$?
if [ "$status" -ne 2 ] || ! grep -q 'into this window' "$work/results/try-alone"; then
  fail "Try HUD pack.cmd without a game folder: status $status, $(cat "$work/results/try-alone")"
fi

# Updating: "Update Velomark.cmd" installs the Velomark.zip dropped on it into the game folder the
# tools sit in, over an older plug-in (here: other bytes), keeping the player's settings;
# "Undo last install.cmd", opened there, brings the old install back.
cp "$windows_x86_64/Velomark.zip" "$work/Velomark.zip"
chmod u+w "$inside/SAMPFUNCS/Velomark/Velomark.ini" "$inside/SAMPFUNCS/Velomark.sf"
sed -i '/^\[Money\]/,/^\[/ s/^fX=.*/fX=444/' "$inside/SAMPFUNCS/Velomark/Velomark.ini"
echo "an older plug-in" >>"$inside/SAMPFUNCS/Velomark.sf"
listing "$inside" >"$work/results/inside.before"

# First while the game runs, holding its plug-in: hold.cmd holds the file as Windows holds a
# loaded plug-in, open with others let only read it (cmd's redirection of input opens it so),
# until the stage stops it; held.cmd says "Sharing violation." once that holds (appending nothing
# to the file writes nothing when it does not). The update must say to close the game, and
# change nothing.
printf '@echo off\r\nping -n 200 127.0.0.1 >nul <"%%~1"\r\n' >"$work/hold.cmd"
printf '@echo off\r\ntype nul >>"%%~1"\r\n' >"$work/held.cmd"
plugin_shown=$(windows_path "$inside/SAMPFUNCS/Velomark.sf")
(cd "$work" && limited "$wine_editor_limit" "a game holding its plug-in" "$wine" hold.cmd \
  "$plugin_shown" </dev/null >"$work/results/hold" 2>&1) &
holder=$!
held=no
for _ in $(seq 60); do
  if (cd "$work" && limited "$wine_run_limit" "whether the plug-in is held" "$wine" held.cmd \
    "$plugin_shown" </dev/null 2>&1) | grep -q 'Sharing violation'; then
    held=yes
    break
  fi
  sleep 0.5
done
status=0
run_cmd_in "$inside_tools" "Update Velomark.cmd" "$work/results/update-in-use" \
  "$(windows_path "$work/Velomark.zip")" || status=$?
stop_wine_programs
wait "$holder" 2>/dev/null || true
if [ "$held" != yes ]; then
  fail "hold.cmd did not hold the plug-in: $(cat "$work/results/hold")"
elif [ "$status" -eq 0 ] ||
  ! grep -qF 'Velomark.sf is in use' "$work/results/update-in-use" ||
  ! grep -qF 'close the game, then try again' "$work/results/update-in-use" ||
  ! diff -u --label "before" --label "after an update while the game runs" \
    "$work/results/inside.before" <(listing "$inside"); then
  fail "Update Velomark.cmd while the game holds its plug-in: status $status," \
    "$(cat "$work/results/update-in-use")"
fi

if ! run_cmd_in "$inside_tools" "Update Velomark.cmd" "$work/results/update" \
  "$(windows_path "$work/Velomark.zip")" ||
  ! tr -d '\r' <"$inside/SAMPFUNCS/Velomark/Velomark.ini" | grep -x 'fX=444' >/dev/null ||
  ! unzip -p "$work/Velomark.zip" SAMPFUNCS/Velomark.sf | cmp -s - "$inside/SAMPFUNCS/Velomark.sf" ||
  ! grep -qF '(Undo last install.cmd puts it back)' "$work/results/update"
then
  fail "Update Velomark.cmd in the game folder: $(cat "$work/results/update")"
fi
# undo_inside AFTER: "Undo last install.cmd" opened in the game folder brings back the game folder
# listed in inside.before, but for the backups; fails naming what it undid otherwise.
undo_inside() {
  if ! run_cmd_in "$inside_tools" "Undo last install.cmd" "$work/results/undo-$1" ||
    ! diff -q "$work/results/inside.before" <(listing "$inside" | without_backups) >/dev/null
  then
    fail "Undo last install.cmd after $1 did not bring the game folder back:" \
      "$(cat "$work/results/undo-$1")"
  fi
}
undo_inside "the update"
# "Back to the bundled HUD.cmd" opened in the game folder: the bundled settings replace the
# player's; "Undo last install.cmd" brings the player's back.
if ! run_cmd_in "$inside_tools" "Back to the bundled HUD.cmd" "$work/results/bundled" ||
  ! tr -d '\r' <"$inside/SAMPFUNCS/Velomark/Velomark.ini" |
    cmp -s - <(tr -d '\r' <assets/SAMPFUNCS/Velomark/Velomark.ini) ||
  ! grep -qF '(Undo last install.cmd puts it back)' "$work/results/bundled"; then
  fail "Back to the bundled HUD.cmd in the game folder: $(cat "$work/results/bundled")"
fi
undo_inside "going back to the bundled HUD"

if [ "$failures" -ne 0 ]; then
  echo "test_windows_tools.sh: $failures failures; the runs are in $work" >&2
  exit 1
fi
echo "test_windows_tools.sh: Check settings.cmd and Preview HUD.cmd under wine64 gave the native" \
  "check's lines and the native preview's pixels for ${#games[@]} game folders" \
  "(spaces, Cyrillic and accents, drives D: and E:\\, read-only files, broken settings and" \
  "textures), and said why the plug-in reads no settings at a ${#long_windows}-character path;" \
  "unzipped into a game folder beside its own SAMPFUNCS.dll, the tools changed nothing outside" \
  "their folder, and each opened there worked on that game folder; Share my HUD.cmd," \
  "Try HUD pack.cmd, Update Velomark.cmd, Undo last install.cmd, Back to the bundled HUD.cmd," \
  "an install and an undo worked on Cyrillic and accented paths, and refused what they may not" \
  "write or what the running game held"
