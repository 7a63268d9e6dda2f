#!/usr/bin/env bash
# Plays every scenario of the simulator's tests with the native velomark-sim and with its x86_64
# Windows build under wine64, where DllMain, Windows' own profile reader, GetTickCount and the
# stores into game memory run for real, and fails with the differences when the traces or the
# snapshots' pixels differ. The traces carry the module's queries too (--trace-queries), so that
# a query moved, added or dropped by the other compiler shows as well as a changed drawing. Under
# Windows the plug-in is bound by the platform's own names to the host framework built in
# Microsoft's C++ ABI (sim/SAMPFUNCS.dll of the build), as it would be in the game. The plug-in
# and the programs are the stripped files the build's Velomark.zip and VelomarkTools.zip hold
# (scripts/pack_plugin.sh, scripts/pack_tools.sh), as the players get them; their version
# resources must name the version and the commit, and velomark-sim --version must say them,
# natively and under wine64 (scripts/check_version.sh).
#
# The cases (scripts/windows_cases.sh) are the scenarios the native simulator tests play and a
# few of their own, a broken settings file among them. The native trace is brought to the form
# the Windows host can see (windows_cases.sh says how) before the traces are compared byte for
# byte. The settings check of every case must give the native check's problems under Windows'
# own profile reader.
#
# Usage: scripts/test_windows_sim.sh [NATIVE_BUILD]
#   NATIVE_BUILD  the native build folder to use, configured (Release) if it is not yet;
#                 default build/test, the one scripts/test.sh builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/wine_env.sh
. scripts/build_dirs.sh
. scripts/windows_cases.sh
. scripts/check_version.sh

native=$(realpath -m "${1:-build/test}")
windows=$windows_x86_64
work=$PWD/build/windows-sim

require_wine64_build test_windows_sim.sh

build_native "$native" velomark velomark-sim velomark_sim_tests
build_windows_x86_64 velomark velomark-sim velomark_gcc_names

scripts/pack_plugin.sh "$windows"
scripts/pack_tools.sh "$windows"

rm -rf "$work"
mkdir -p "$work/shipped"
unzip -q "$windows/Velomark.zip" -d "$work/shipped/plugin"
unzip -q "$windows/VelomarkTools.zip" -d "$work/shipped/tools"
windows_sim=$work/shipped/tools/velomark-sim.exe
windows_module=$work/shipped/plugin/SAMPFUNCS/Velomark.sf
if ! make_windows_cases "$work" "$native"; then
  echo "test_windows_sim.sh: the cases could not be made natively" >&2
  exit 1
fi

start_wine windows-sim
repo=$PWD
failures=0
for file in "$windows_module" "$work"/shipped/tools/*.exe "$work"/shipped/tools/*.dll; do
  check_version_resource "$file" "$(basename "$file")" || failures=$((failures + 1))
done
check_version_line "$("$native/sim/velomark-sim" --version)" velomark-sim \
  "velomark-sim --version" || failures=$((failures + 1))
check_version_line "$("$wine" "$windows_sim" --version </dev/null)" velomark-sim \
  "velomark-sim.exe --version under wine64" || failures=$((failures + 1))
cases=0
snapshots=0
checks=0
for case in "$work"/cases/*/; do
  case=${case%/}
  name=$(basename "$case")
  cd "$case"
  if [ -f scenario.json ]; then
    cases=$((cases + 1))
    if ! "$wine" "$windows_sim" --game-dir game --scenario scenario.json \
      --module "$windows_module" --trace windows.trace --trace-queries --out windows-out \
      </dev/null >windows.out 2>windows.err; then
      echo "test_windows_sim.sh: $name: the Windows run failed:" >&2
      cat windows.err >&2
      failures=$((failures + 1))
    else
      if ! compare_windows_trace "$case" windows.trace Windows; then
        failures=$((failures + 1))
      fi
      # The snapshots: the same pixels, whatever the PNG writers made of them.
      if [ -d native-out ] || [ -d windows-out ]; then
        snapshots=$((snapshots + 1))
        if ! "$repo/scripts/same_pixels.py" native-out windows-out "$name native" \
          "$name Windows"; then
          failures=$((failures + 1))
        fi
      fi
    fi
  fi
  # The settings check reads natively through our profile reader and on Windows through
  # Windows' own: the same problems either way.
  windows_status=0
  "$wine" "$windows_sim" --check --game-dir game </dev/null >windows.check 2>&1 ||
    windows_status=$?
  checks=$((checks + 1))
  if ! compare_windows_check "$case" windows.check "$windows_status" Windows; then
    failures=$((failures + 1))
  fi
  cd - >/dev/null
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
  WINEDLLOVERRIDES="winedbg.exe=d" "$wine" "$windows_sim" --game-dir game \
    --scenario scenario.json --module "$windows/VelomarkGccNames.sf" --trace gcc-names.trace \
    </dev/null >gcc-names.out 2>gcc-names.err
) || gcc_status=$?
if ! play_refused "$gcc_status" "$radar/gcc-names.out" "$radar/gcc-names.trace"; then
  echo "test_windows_sim.sh: the plug-in bound by GCC's names ran against the platform-ABI host" \
    "(status $gcc_status)" >&2
  failures=$((failures + 1))
fi

# The layout editor under Windows: it serves its page, the settings and a preview drawn by the
# Windows module, and saves one value.
editor_game=$work/editor/game
mkdir -p "$work/editor"
cp -R assets "$editor_game"
"$wine" "$windows_sim" --edit --no-browser --port 0 --game-dir "$editor_game" \
  --module "$windows_module" </dev/null >"$work/editor/editor.out" 2>&1 &
editor_pid=$!
editor_failures=0
for _ in $(seq 120); do
  grep -q 'the editor is at' "$work/editor/editor.out" && break
  sleep 0.5
done
port=$(grep -o '127\.0\.0\.1:[0-9]*' "$work/editor/editor.out" | head -n 1 | cut -d: -f2)
editor_url=http://127.0.0.1:${port:-0}
token=$(curl -s "$editor_url/" | grep -o 'name="velomark-token" content="[0-9a-f]*"' |
  grep -o '[0-9a-f]\{32\}' || true)
post() {
  curl -s -H "X-Velomark-Token: $token" -H "Origin: $editor_url" \
    -H 'Content-Type: application/json' -d "$2" "$editor_url/api/$1"
}
if [ -z "$token" ]; then
  echo "test_windows_sim.sh: the editor under Windows served no page:" >&2
  cat "$work/editor/editor.out" >&2
  editor_failures=1
elif ! curl -s -H "X-Velomark-Token: $token" "$editor_url/api/settings" |
  grep -q '"Components.bMoney":"true"'; then
  echo "test_windows_sim.sh: the editor under Windows served no settings" >&2
  editor_failures=1
elif ! post preview '{"values": {}, "game": {"weaponSlot": 4, "clip": 3, "total": 9}}' |
  grep -q '"name":"Ammo"'; then
  echo "test_windows_sim.sh: the editor under Windows drew no preview" >&2
  editor_failures=1
elif ! post save '{"values": {"Money.fX": "500"}}' | grep -q '"saved":true' ||
  ! grep -q '^fX=500' "$editor_game/SAMPFUNCS/Velomark/Velomark.ini" ||
  ! cmp -s assets/SAMPFUNCS/Velomark/Velomark.ini \
    "$editor_game/SAMPFUNCS/Velomark/Velomark.ini.bak"; then
  echo "test_windows_sim.sh: the editor under Windows did not save" >&2
  editor_failures=1
fi
kill "$editor_pid" 2>/dev/null || true
wait "$editor_pid" 2>/dev/null || true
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
  "the editor served, previewed and saved"
