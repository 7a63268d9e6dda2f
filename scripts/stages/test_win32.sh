#!/usr/bin/env bash
# Runs the shipped 32-bit plug-in for real: the very Velomark.sf that Velomark.zip holds, bound
# by the platform's own names to the host framework built in Microsoft's C++ ABI, loaded by the
# i686 velomark-sim.exe under wine32 (all as scripts/build_windows.sh builds and strips them, the
# programs as VelomarkTools.zip holds them), in a Debian guest booted under QEMU's full-system
# emulation (this machine runs no 32-bit code itself).
# What only this stage proves is that the shipped bytes, the plug-in and the players' programs as
# the zips hold them, run in 32 bits under wine32; each program start costs 5 to 7 seconds of
# emulation here. So it plays the scenarios that reach every part of the plug-in once: the demo's
# golden trace, each widget drawn (radar bar, money, ammo, crosshair, stars), the plug-in inert on
# a bad setting and going on without a texture, the money indicator across the tick counter's wrap
# (scripts/lib/windows_cases.sh, windows_required_cases), the radar's stores of 0 and -0 and the
# money's letters a tenth apart; and checks each settings file among them, with a file full of
# problems and a layout full of faults. Each must give the native trace, queries included, in the
# form the Windows host sees, and the native settings check. Every other scenario of the tests is
# played under wine64 by the x86_64 build of the same sources (test_windows_sim.sh). The plug-in's
# stores into game memory land at the game's fixed addresses in the 32-bit program's image, based
# at 0x400000 and never moved, as in the game.
#
# Each play must end with the tool's own completion line and exit status 0 and leave a trace: a
# crash under wine without a debugger is only exit status 5 and a missing trace.
#
# In the same boot, the players' tools as unzipped from VelomarkTools.zip (its programs are these
# 32-bit ones), on game folders with Velomark.zip unzipped into them, at a path with spaces,
# Cyrillic and accented letters, each tool run once: "Check settings.cmd" must print the native
# check's lines and exit as it does, and the tool's preview, with the plug-in installed there,
# must draw the native preview's pixels. Unzipped into a game folder beside its own SAMPFUNCS.dll,
# they must share a HUD pack, install it, undo it, try a pack in the editor and update the plug-in
# keeping the player's settings. What the tools refuse (read-only files, folders they may not
# write, files in the way) and every other game folder are tried under wine64
# (test_windows_tools.sh) with the x86_64 programs of the same sources.
#
# That it would notice faults is shown in the same boot: the plug-in built with x87 math (its
# intermediates kept in 80 bits instead of rounded to single precision at every step) must play
# the money's letters a tenth apart to the end and draw them differently; and the same plug-in
# bound by GCC's names must not play: none of its host imports is found.
#
# The guest images are built once per machine (scripts/win32_guest/images.sh: about 10 minutes,
# kept in ${VELOMARK_CACHE:-/var/cache/velomark}); a run then takes a few minutes. Needs root the
# first time. To run more programs in the same boot, see scripts/win32_guest/job.sh.
#
# Usage: scripts/stages/test_win32.sh [NATIVE_BUILD]
#   NATIVE_BUILD  the native build folder to use, configured (Release) if it is not yet;
#                 default build/test, the one scripts/test.sh builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/build_dirs.sh
. scripts/lib/windows_cases.sh
. scripts/lib/release_files.sh
started=$SECONDS
timed() { echo "TIME $1: $((SECONDS - step)) s"; step=$SECONDS; }
step=$SECONDS

native=$(realpath -m "${1:-build/test}")
package=$PWD/build/windows-i686/Velomark.zip
windows=$PWD/build/windows-i686
x87_build=$PWD/build/windows-i686-x87
work=$PWD/build/win32-guest
share=$work/share

for tool in qemu-system-x86_64 mmdebstrap mkfs.ext4 i686-w64-mingw32-g++-posix unzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "test_win32.sh: needs $tool (scripts/install_deps.sh)" >&2
    exit 1
  fi
done

# The builds: native; the package, the i686 simulator and host and the plug-in bound by GCC's
# names; the x87 plug-in.
build_native "$native" velomark velomark-sim velomark_sim_tests
scripts/build_windows.sh
# The toolchain's -msse2 -mfpmath=sse replaced: an i686 build without SSE.
build_windows_i686 "$x87_build" -DVELOMARK_BUILD_SIM=OFF -DCMAKE_CXX_FLAGS=-mfpmath=387 \
  -- velomark
timed "builds"

disk=$(scripts/win32_guest/images.sh)
timed "guest images"

# The shared folder: the job, the programs, the cases with their native runs.
rm -rf "$work"
mkdir -p "$share/bin" "$share/parts" "$share/velomark"
if ! make_windows_cases "$share" "$native" required; then
  echo "test_win32.sh: the cases could not be made natively" >&2
  exit 1
fi
cp scripts/win32_guest/job.sh scripts/win32_guest/guest_wine.sh "$share/"
cp scripts/win32_guest/velomark_cases.sh "$share/parts/10-velomark_cases.sh"
cp scripts/win32_guest/tools_cases.sh "$share/parts/20-tools_cases.sh"
# The programs as the players' tools hold them, stripped, as the plug-in is.
programs=(velomark-sim.exe velomark-sim-program.dll SAMPFUNCS.dll)
for program in "${programs[@]}"; do
  unzip -p "$windows/VelomarkTools.zip" "$tools_programs/$program" >"$share/bin/$program"
done
cp "$windows/VelomarkGccNames.sf" "$share/bin/"
cp "$x87_build/Velomark.sf" "$share/bin/Velomark-x87.sf"
unzip -p "$package" SAMPFUNCS/Velomark.sf >"$share/bin/Velomark.sf"
# The players' tools as a player unzips them, and the plug-in's zip for their update.
unzip -q "$windows/VelomarkTools.zip" -d "$share/bin/tools"
cp "$package" "$share/Velomark.zip"
(
  cd "$share/bin"
  sha256sum "${programs[@]}" VelomarkGccNames.sf Velomark-x87.sf
  find tools -type f -print0 | sort -z | xargs -0 sha256sum
  # The plug-in's sum is that of the member of the package: the guest checks its copy against it.
  echo "$(unzip -p "$package" SAMPFUNCS/Velomark.sf | sha256sum | cut -d' ' -f1)  Velomark.sf"
) >"$share/bin.sha256"

x87_case=MoneyLettersATenthApart
gcc_names_case=RadarMovedToZero
# Every case made is played; a settings file is checked once, however many cases hold it, since a
# run costs seconds under emulation and the check reads nothing else.
played=()
checked=()
declare -A settings_seen
for case in "$share"/cases/*/; do
  case=$(basename "$case")
  settings=$share/cases/$case/game/SAMPFUNCS/Velomark/Velomark.ini
  settings_key=missing
  [ -f "$settings" ] && settings_key=$(sha256sum <"$settings")
  if [ -z "${settings_seen[$settings_key]:-}" ]; then
    settings_seen[$settings_key]=$case
    checked+=("$case")
    echo "$case" >>"$share/velomark/checks.txt"
  fi
  if [ -f "$share/cases/$case/scenario.json" ]; then
    played+=("$case")
    echo "win32 Velomark.sf $case" >>"$share/velomark/plays.txt"
  fi
done
echo "x87 Velomark-x87.sf $x87_case" >>"$share/velomark/plays.txt"
echo "gccnames VelomarkGccNames.sf $gcc_names_case" >>"$share/velomark/plays.txt"

# The game folder for the tools: Velomark.zip unzipped as a player does, the settings file and
# the plug-in read-only. Checked natively here.
for player in "game folder"; do
  mkdir -p "$share/players/$player/game"
  unzip -q "$package" -d "$share/players/$player/game"
done
for player in "$share/players"/*/; do
  chmod a-w "$player/game/SAMPFUNCS/Velomark.sf" "$player/game/SAMPFUNCS/Velomark/Velomark.ini"
  check_natively "$player" "$native"
done
timed "cases made and played natively"

guest_status=0
scripts/win32_guest/run_vm.sh "$(dirname "$disk")" "$disk" "$share" >"$work/console.log" 2>&1 ||
  guest_status=$?
grep -a 'TIME\|^guest:\|^job: .*\(once more\|did not end\|still running\)' "$work/console.log" |
  tr -d '\r' | sed 's/^/  | /' || true
# The runs' own times, from their TIME lines (a play, a check, a tool: NAME: SECONDS s (exit ...).
tr -d '\r' <"$work/console.log" | sed -n 's/^TIME \(.*\): \([0-9.]*\) s (exit status.*/\2 \1/p' |
  sort -n | awk '{ time[NR] = $1; total += $1; slowest = $2 " (" $1 " s)" }
    END { if (NR) printf "  runs under wine32: %d, %.0f s of runs in all, median %s s, slowest %s\n",
      NR, total, time[int((NR + 1) / 2)], slowest }'
timed "guest run"
if [ "$guest_status" -ne 0 ]; then
  tail -n 40 "$work/console.log" >&2
  echo "test_win32.sh: the guest job failed (status $guest_status); its console is in" \
    "$work/console.log" >&2
  exit 1
fi

# completed CASE LABEL: the play ended with exit status 0, the tool's completion line (the trace
# named by its path in the guest) and a trace.
completed() {
  local out=$share/out/$1.$2
  [ "$(cat "$out.status" 2>/dev/null)" = 0 ] &&
    tr -d '\r' <"$out.out" |
    grep -qFx "$(printf 'velomark-sim: trace in Z:\\share\\cases\\%s\\%s.trace' "$1" "$2")" &&
    [ -f "$share/cases/$1/$2.trace" ]
}

failures=0
for case in "${played[@]}"; do
  if ! completed "$case" win32; then
    echo "test_win32.sh: $case: the play did not complete (status" \
      "$(cat "$share/out/$case.win32.status" 2>/dev/null || echo none)):" >&2
    cat "$share/out/$case.win32.out" "$share/out/$case.win32.err" >&2 2>/dev/null || true
    failures=$((failures + 1))
  elif ! compare_windows_trace "$share/cases/$case" "$share/cases/$case/win32.trace" \
    "32-bit Windows"; then
    failures=$((failures + 1))
  fi
done
for case in "${checked[@]}"; do
  if ! compare_windows_check "$share/cases/$case" "$share/out/$case.check.out" \
    "$(cat "$share/out/$case.check.status" 2>/dev/null || echo none)" "32-bit Windows"; then
    failures=$((failures + 1))
  fi
done
if ! check_windows_specials "$share/cases/RadarMovedToZero/win32.trace" \
  "$share/out/BrokenSettings.check.out"; then
  failures=$((failures + 1))
fi

# The tools: "Check settings.cmd" prints the native check's lines first (then the window's pause)
# and exits as it does; the console tool previews the native preview's pixels.
for player in "$share/players"/*/; do
  player=${player%/}
  check=$share/out/$(basename "$player").check
  head -n "$(wc -l <"$player/native.check")" "$check.out" >"$check.lines" 2>/dev/null || true
  if ! compare_windows_check "$player" "$check.lines" \
    "$(cat "$check.status" 2>/dev/null || echo none)" "Check settings.cmd under wine32"; then
    failures=$((failures + 1))
  fi
done
if [ "$(cat "$share/out/preview.status" 2>/dev/null)" != 0 ]; then
  echo "test_win32.sh: the tools' preview failed:" >&2
  cat "$share/out/preview.out" "$share/out/preview.err" >&2 2>/dev/null || true
  failures=$((failures + 1))
elif ! compare_windows_preview "$share/out/game folder preview" "$share/players/game folder/game" \
  "$native" "$work/native-preview" "velomark-sim.exe --preview under wine32"; then
  failures=$((failures + 1))
fi

# The tools unzipped into a game folder beside its own SAMPFUNCS.dll, and the packs
# (tools_cases.sh): the shared pack holds the shared game's settings; the install writes the
# pack's settings, the undo brings the game folder back (its own SAMPFUNCS.dll untouched); "Try HUD
# pack.cmd" serves the editor on the game folder the tools sit in, and "Update Velomark.cmd" keeps
# the player's settings.
tool_status() { cat "$share/out/$1.status" 2>/dev/null || echo none; }
tool_fail() {
  echo "test_win32.sh: $1 (status $(tool_status "$2")):" >&2
  cat "$share/out/$2.out" "$share/out/$2.err" >&2 2>/dev/null || true
  failures=$((failures + 1))
}
same_listing() { cmp -s "$share/out/elan.$1" "$share/out/elan.$2"; }
shared_settings="$share/players/game folder/game/SAMPFUNCS/Velomark/Velomark.ini"
if [ "$(tool_status share)" != 0 ] ||
  ! unzip -p "$share/out/shared.zip" Velomark.ini 2>/dev/null | cmp -s - "$shared_settings"; then
  tool_fail "Share my HUD.cmd wrote no pack of the game folder's settings" share
fi
if [ "$(tool_status install)" != 0 ] || ! cmp -s "$share/out/installed.ini" "$shared_settings"; then
  tool_fail "the install did not write the pack's settings" install
fi
if [ "$(tool_status undo)" != 0 ] || ! same_listing before undone; then
  tool_fail "the undo did not bring the game folder back" undo
fi
if ! tr -d '\r' <"$share/out/try.out" 2>/dev/null | grep -F 'Élan и друзья\SAMPFUNCS' >/dev/null ||
  ! grep -q 'the editor is at' "$share/out/try.out"; then
  echo "test_win32.sh: Try HUD pack.cmd served no editor on the game folder it sits in:" >&2
  cat "$share/out/try.out" "$share/out/try.err" >&2 2>/dev/null || true
  failures=$((failures + 1))
fi
# The player's settings as they were; the plug-in, made older before, the shipped one again.
listed() { grep -F "$1" "$share/out/elan.$2" || true; }
if [ "$(tool_status update)" != 0 ] ||
  [ "$(listed Velomark.ini updated)" != "$(listed Velomark.ini undone)" ] ||
  [ "$(listed Velomark.sf updated)" != "$(listed Velomark.sf before)" ]; then
  tool_fail "Update Velomark.cmd did not replace the plug-in and keep the player's settings" update
fi

# The fault that must be noticed: the x87 plug-in plays to the end but draws differently.
if ! completed "$x87_case" x87; then
  echo "test_win32.sh: $x87_case: the x87 plug-in's play did not complete" >&2
  failures=$((failures + 1))
elif compare_windows_trace "$share/cases/$x87_case" "$share/cases/$x87_case/x87.trace" x87 \
  >/dev/null; then
  echo "test_win32.sh: $x87_case: the plug-in built with x87 math gave the native trace;" \
    "the comparison would not notice the math of another build" >&2
  failures=$((failures + 1))
fi

if ! play_refused "$(cat "$share/out/$gcc_names_case.gccnames.status" 2>/dev/null)" \
  "$share/out/$gcc_names_case.gccnames.out" "$share/cases/$gcc_names_case/gccnames.trace"; then
  echo "test_win32.sh: $gcc_names_case: the plug-in bound by GCC's names played to the end;" \
    "the run would not notice a plug-in the host cannot bind" >&2
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "test_win32.sh: $failures failures in ${#played[@]} plays and ${#checked[@]} settings" \
    "checks under wine32; the runs are in $share" >&2
  exit 1
fi
echo "test_win32.sh: the shipped Velomark.sf ran under wine32: ${#played[@]} scenarios gave the" \
  "native trace, queries included, ${#checked[@]} settings checks the native problems; the x87" \
  "build drew differently and the build bound by GCC's names stopped; the players' tools from" \
  "VelomarkTools.zip in a game folder under 'Игры и Café' gave the native check and preview," \
  "shared, installed, undid, tried and updated there" \
  "($((SECONDS - started)) s)"
