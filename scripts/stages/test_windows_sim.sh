#!/usr/bin/env bash
# Plays every scenario of the simulator's tests with the native velomark-sim and with its x86_64
# Windows build under wine64, where DllMain, Windows' own profile reader, GetTickCount and the
# stores into game memory run for real, and fails with the differences when the traces or the
# snapshots' pixels differ. The traces carry the module's queries too (--trace-queries), so that
# a query moved, added or dropped by the other compiler shows as well as a changed drawing. Under
# Windows the plug-in is bound by the platform's own names to the host framework built in
# Microsoft's C++ ABI (sim/SAMPFUNCS.dll of the build), as it would be in the game. The plug-in
# and the programs are the stripped files the build's Velomark.zip and VelomarkTools.zip hold
# (scripts/tools/pack_plugin.sh, scripts/tools/pack_tools.sh), as the players get them; their
# version resources must name the version and the commit, and velomark-sim --version must say them,
# natively and under wine64 (scripts/lib/check_version.sh).
#
# The cases (scripts/lib/windows_cases.sh) are the scenarios the native simulator tests play and a
# few of their own, a broken settings file among them. The native trace is brought to the form
# the Windows host can see (windows_cases.sh says how) before the traces are compared byte for
# byte. The settings check of every case must give the native check's problems under Windows'
# own profile reader, its layout warnings drawn by the Windows plug-in.
#
# Usage: scripts/stages/test_windows_sim.sh [NATIVE_BUILD]
#   NATIVE_BUILD  the native build folder to use, configured (Release) if it is not yet;
#                 default build/test, the one scripts/test.sh builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/wine_env.sh
. scripts/lib/build_dirs.sh
. scripts/lib/windows_cases.sh
. scripts/lib/side_by_side.sh
. scripts/lib/check_version.sh
. scripts/lib/release_files.sh

native=$(realpath -m "${1:-build/test}")
windows=$windows_x86_64
work=$PWD/build/windows-sim

require_wine64_build test_windows_sim.sh

build_native "$native" velomark velomark-sim velomark_sim_tests
build_windows_x86_64 velomark velomark-sim velomark_gcc_names

scripts/tools/pack_plugin.sh "$windows"
scripts/tools/pack_tools.sh "$windows"

rm -rf "$work"
mkdir -p "$work/shipped"
unzip -q "$windows/Velomark.zip" -d "$work/shipped/plugin"
unzip -q "$windows/VelomarkTools.zip" -d "$work/shipped/tools"
shipped_programs=$work/shipped/tools/$tools_programs
windows_sim=$shipped_programs/velomark-sim.exe
windows_module=$work/shipped/plugin/SAMPFUNCS/Velomark.sf
if ! make_windows_cases "$work" "$native"; then
  echo "test_windows_sim.sh: the cases could not be made natively" >&2
  exit 1
fi

start_wine windows-sim
repo=$PWD
failures=0
for file in "$windows_module" "$shipped_programs"/*.exe "$shipped_programs"/*.dll; do
  check_version_resource "$file" "$(basename "$file")" || failures=$((failures + 1))
done
check_version_line "$("$native/sim/velomark-sim" --version)" velomark-sim \
  "velomark-sim --version" || failures=$((failures + 1))
check_version_line "$(limited "$wine_run_limit" "velomark-sim.exe --version" "$wine" \
  "$windows_sim" --version </dev/null)" velomark-sim \
  "velomark-sim.exe --version under wine64" || failures=$((failures + 1))
# play_case CASE: the case's scenario played under wine64 and its settings checked, each held to
# the native run; prints what differs and writes "FAILURES SNAPSHOTS" to CASE/result.
play_case() {
  local case=$1 name failures=0 snapshots=0 windows_status=0
  name=$(basename "$case")
  cd "$case"
  if [ -f scenario.json ]; then
    if ! limited "$wine_run_limit" "$name: the play" "$wine" "$windows_sim" --game-dir game \
      --scenario scenario.json --module "$windows_module" --trace windows.trace --trace-queries \
      --out windows-out </dev/null >windows.out 2>windows.err; then
      echo "test_windows_sim.sh: $name: the Windows run failed:" >&2
      cat windows.err >&2
      failures=$((failures + 1))
    else
      if ! compare_windows_trace "$case" windows.trace Windows; then
        failures=$((failures + 1))
      fi
      # The snapshots: the same pixels, whatever the PNG writers made of them.
      if [ -d native-out ] || [ -d windows-out ]; then
        snapshots=1
        if ! "$repo/scripts/tools/same_pixels.py" native-out windows-out "$name native" \
          "$name Windows"; then
          failures=$((failures + 1))
        fi
      fi
    fi
  fi
  # The settings check reads natively through our profile reader and on Windows through
  # Windows' own, and its layout warnings come from the draws of the native and the Windows
  # plug-in: the same problems either way.
  limited "$wine_run_limit" "$name: the check" "$wine" "$windows_sim" --check --game-dir game \
    --module "$windows_module" </dev/null >windows.check 2>&1 || windows_status=$?
  if ! compare_windows_check "$case" windows.check "$windows_status" Windows; then
    failures=$((failures + 1))
  fi
  echo "$failures $snapshots" >result
}
# One case per processor at a time: a run under wine keeps about one processor busy, starting
# and stopping as much as playing. Each case's report is printed after all have run, in order.
for case in "$work"/cases/*/; do
  wait_for_a_processor
  play_case "${case%/}" >"${case%/}/report" 2>&1 &
done
wait
cases=0
snapshots=0
checks=0
for case in "$work"/cases/*/; do
  case=${case%/}
  [ -f "$case/scenario.json" ] && cases=$((cases + 1))
  checks=$((checks + 1))
  cat "$case/report" >&2
  read -r case_failures case_snapshots <"$case/result" || {
    echo "test_windows_sim.sh: $(basename "$case"): its runs ended without a result" >&2
    case_failures=1 case_snapshots=0
  }
  failures=$((failures + case_failures))
  snapshots=$((snapshots + case_snapshots))
done
if ! check_windows_specials "$work/cases/RadarMovedToZero/windows.trace" \
  "$work/cases/BrokenSettings/windows.check"; then
  failures=$((failures + 1))
fi

# The comparison catches a plug-in the host cannot serve: the same objects bound by GCC's names
# find none of the host's members. winedbg, which would turn the crash into exit status 0, is
# kept out.
radar=$work/cases/RadarMovedToZero
gcc_status=0
(
  cd "$radar"
  WINEDLLOVERRIDES="winedbg.exe=d" limited "$wine_run_limit" "the plug-in bound by GCC's names" \
    "$wine" "$windows_sim" --game-dir game \
    --scenario scenario.json --module "$windows/VelomarkGccNames.sf" --trace gcc-names.trace \
    </dev/null >gcc-names.out 2>gcc-names.err
) || gcc_status=$?
if ! play_refused "$gcc_status" "$radar/gcc-names.out" "$radar/gcc-names.trace"; then
  echo "test_windows_sim.sh: the plug-in bound by GCC's names ran against the platform-ABI host" \
    "(status $gcc_status)" >&2
  failures=$((failures + 1))
fi

# The layout editor under Windows, on game folders as players have them (spaces, Cyrillic and
# accented letters in the path; a comment in Windows-1251 with CR LF line ends): it serves its
# page, the settings and a preview drawn by the Windows module, and saves one value, byte for
# byte as the native editor saves it. A read-only settings file and a game folder it may not
# write are left as they were, with the reason given; the preview of such a folder goes to the
# player's pictures folder.
editor_work=$work/editor
mkdir -p "$editor_work"
# start_editor LOG PROGRAM... : starts the editor, which prints its address into LOG; sets
# editor_pid, editor_url and token ("" when it served no page).
start_editor() {
  local log=$1
  shift
  "$@" --edit --no-browser --port 0 </dev/null >"$log" 2>&1 &
  editor_pid=$!
  for _ in $(seq 120); do
    grep -q 'the editor is at' "$log" && break
    sleep 0.5
  done
  local port
  port=$(grep -o '127\.0\.0\.1:[0-9]*' "$log" | head -n 1 | cut -d: -f2)
  editor_url=http://127.0.0.1:${port:-0}
  token=$(curl -s "$editor_url/" | grep -o 'name="velomark-token" content="[0-9a-f]*"' |
    grep -o '[0-9a-f]\{32\}' || true)
}
# An editor under wine runs under limited, in the background job's own shell: the job's children
# (timeout, which passes it on to the editor) are stopped first.
stop_editor() {
  pkill -TERM -P "$editor_pid" 2>/dev/null || true
  kill "$editor_pid" 2>/dev/null || true
  wait "$editor_pid" 2>/dev/null || true
}
post() {
  curl -s -H "X-Velomark-Token: $token" -H "Origin: $editor_url" \
    -H 'Content-Type: application/json' -d "$2" "$editor_url/api/$1"
}
editor_fail() {
  echo "test_windows_sim.sh: the editor under Windows: $*" >&2
  editor_failures=$((editor_failures + 1))
}
# make_editor_game FOLDER: the bundled game folder, its settings with CR LF line ends and a
# Windows-1251 comment ("Настройки звёзд") above [Star] and after Star's fX, where the page shows
# it in the value.
make_editor_game() {
  mkdir -p "$1"
  cp -R assets/SAMPFUNCS "$1/"
  sed -i -e '/^\[Star\]/,/^fX=/s/^fX=.*/& ; \xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xE7\xE2\xB8\xE7\xE4/' \
    -e 's/$/\r/' \
    -e 's/^\[Star\]/; \xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xE7\xE2\xB8\xE7\xE4\r\n&/' \
    "$1/SAMPFUNCS/Velomark/Velomark.ini"
}
editor_failures=0
save_body='{"values": {"Money.fX": "500"}}'
editor_game="$editor_work/Мои игры/Jeu vidéo (копия)"
native_game=$editor_work/native
make_editor_game "$editor_game"
make_editor_game "$native_game"
settings=SAMPFUNCS/Velomark/Velomark.ini
start_editor "$editor_work/native.out" "$native/sim/velomark-sim" --game-dir "$native_game"
post save "$save_body" >/dev/null
stop_editor
start_editor "$editor_work/editor.out" limited "$wine_editor_limit" "the editor" "$wine" \
  "$windows_sim" --game-dir "$editor_game" --module "$windows_module"
if [ -z "$token" ]; then
  editor_fail "it served no page: $(cat "$editor_work/editor.out")"
else
  curl -s -H "X-Velomark-Token: $token" "$editor_url/api/settings" >"$editor_work/settings.json"
  grep -q '"Components.bMoney":"true"' "$editor_work/settings.json" ||
    editor_fail "it served no settings"
  grep -q '"Star.fX":"610.0 ; Настройки звёзд"' "$editor_work/settings.json" ||
    editor_fail "it did not show the Windows-1251 text as text"
  # A preview by request, and the same over the frames' stream, as the page asks for it.
  preview_body='{"values": {}, "game": {"weaponSlot": 4, "clip": 3, "total": 9}}'
  printf '%s' "$preview_body" >"$editor_work/preview.json"
  post preview "$preview_body" >"$editor_work/preview.post"
  grep -qa '"name":"Ammo"' "$editor_work/preview.post" || editor_fail "it drew no preview"
  python3 scripts/tools/frame_stream_message.py "$editor_url" "$token" \
    "$editor_work/preview.json" "$editor_work/preview.stream" &&
    cmp -s "$editor_work/preview.post" "$editor_work/preview.stream" ||
    editor_fail "its frames' stream did not answer as POST /api/preview does"
  post save "$save_body" | grep '"saved":true' >/dev/null || editor_fail "it did not save"
  cmp -s "$native_game/$settings" "$editor_game/$settings" ||
    editor_fail "its saved file differs from the native editor's"
  cmp -s "$native_game/$settings.bak" "$editor_game/$settings.bak" ||
    editor_fail "its backup differs from the native editor's"
fi
stop_editor

# A read-only settings file (Windows' read-only attribute, as wine shows a file nobody may
# write): refused, with the edited file offered, and nothing written.
read_only_game="$editor_work/Только чтение"
make_editor_game "$read_only_game"
chmod a-w "$read_only_game/$settings"
cp -p "$read_only_game/$settings" "$editor_work/read-only.before"
start_editor "$editor_work/read-only.out" limited "$wine_editor_limit" \
  "the editor on a read-only file" "$wine" "$windows_sim" --game-dir "$read_only_game" \
  --module "$windows_module"
answer=$(post save "$save_body")
stop_editor
if ! grep -q 'is read-only, so nothing was saved' <<<"$answer" ||
  ! grep -q '"download":{"base64":' <<<"$answer" ||
  ! cmp -s "$editor_work/read-only.before" "$read_only_game/$settings" ||
  [ -e "$read_only_game/$settings.bak" ]; then
  editor_fail "a read-only settings file: $answer"
fi

# A game folder it may not write, as under Program Files: the save says what to do and writes
# nothing; the preview goes to the player's pictures folder.
locked_game="$editor_work/Program Files (x86)/Старая игра"
make_editor_game "$locked_game"
cp "$windows_module" "$locked_game/SAMPFUNCS/"
(cd "$locked_game" && find . -type f -exec sha256sum {} + | sort) >"$editor_work/locked.before"
read_only "$locked_game"
start_editor "$editor_work/locked.out" limited "$wine_editor_limit" \
  "the editor on a folder it may not write" "${ro_run[@]}" "$wine" "$windows_sim" \
  --game-dir "$locked_game" --module "$windows_module"
answer=$(post save "$save_body")
stop_editor
if ! grep -q 'run it as administrator, or move the game out of Program Files' <<<"$answer" ||
  ! grep -q '"download":{"base64":' <<<"$answer"; then
  editor_fail "a game folder it may not write: $answer $(cat "$editor_work/locked.out")"
fi
limited "$wine_run_limit" "the preview of a folder it may not write" "${ro_run[@]}" "$wine" \
  "$windows_sim" --preview --screen 640x448 --game-dir "$locked_game" \
  </dev/null >"$editor_work/locked-preview.out" 2>&1 ||
  editor_fail "the preview of a game folder it may not write:" \
    "$(cat "$editor_work/locked-preview.out")"
end_read_only "$locked_game"
pictures=$(find -L "$WINEPREFIX/drive_c/users" -path '*/Velomark preview/Старая игра/*.png' \
  2>/dev/null | wc -l)
if ! grep -q 'so the preview goes to your pictures folder' "$editor_work/locked-preview.out" ||
  [ "$pictures" -eq 0 ]; then
  editor_fail "the preview of a game folder it may not write is not in the pictures folder" \
    "($pictures pictures): $(cat "$editor_work/locked-preview.out")"
fi
if ! diff -q "$editor_work/locked.before" \
  <(cd "$locked_game" && find . -type f -exec sha256sum {} + | sort) >/dev/null; then
  editor_fail "the game folder it may not write changed"
fi
failures=$((failures + editor_failures))

if [ "$failures" -ne 0 ]; then
  echo "test_windows_sim.sh: $failures failures in $cases scenarios and $checks settings" \
    "checks; the runs are in" \
    "$work/cases" >&2
  exit 1
fi
echo "test_windows_sim.sh: the shipped files name version $expected_version; $cases scenarios" \
  "gave the same trace, queries included, natively and" \
  "under wine64 against the platform-ABI host ($snapshots of them the same snapshots)," \
  "$checks settings checks the same problems; the plug-in bound by GCC's names fails there;" \
  "the editor served, previewed (by request and over its frames' stream) and saved on a" \
  "Cyrillic and accented path as the native one," \
  "and refused a read-only file and a folder it may not write"
