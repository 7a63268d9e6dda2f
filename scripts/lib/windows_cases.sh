# Sourced by the scripts that play the simulator's scenarios under Windows (test_windows_sim.sh
# under wine64, test_win32.sh in the 32-bit guest) or run the players' tools there
# (test_windows_tools.sh, test_win32.sh) and compare with the native run: the cases, their native
# runs and the comparisons, so that every Windows run is held to the same things.
#
#   . scripts/lib/windows_cases.sh   (it sources scripts/lib/side_by_side.sh)
#   make_windows_cases WORK NATIVE_BUILD [required]
#                                          -> WORK/cases/NAME/, each played natively, one of each
#                                             play (WORK/same-cases.txt names the others); with
#                                             "required", only windows_required_cases among the
#                                             tests' scenarios
#   compare_windows_trace CASE TRACE LABEL -> differences on standard output, status 1 if any
#   check_natively CASE NATIVE_BUILD        (on wine's main display, wine_main_display)
#   compare_windows_check CASE OUTPUT STATUS LABEL
#   game_folder_unnamed < OUTPUT
#   compare_windows_preview SNAPSHOTS GAME NATIVE_BUILD WORK LABEL
#   check_windows_specials RADAR_TRACE BROKEN_CHECK
#   play_refused STATUS OUTPUT TRACE
#
# A case is a folder: game/ (the game folder), scenario.json, and from its native run
# native.trace, native-stores-at-call-end.trace, native-out/ (its snapshots, if it takes any),
# native.check and native.check-status.

. scripts/lib/side_by_side.sh

# The tests' cases that must be among the cases, so that a change to the tests cannot drop them
# unnoticed: the demo's golden trace, each widget drawn, the two ways the plug-in stays inert or
# goes on without a texture, and the money indicator across the tick counter's wrap. They are
# also all that the 32-bit guest plays of the tests' scenarios (test_win32.sh says why).
# tests/scripts/windows_cases_test.sh holds each name to a test of that name.
windows_required_cases=(
  GoldenTraceTest.DemoTraceMatchesTheGoldenTrace
  ScenarioPlayTest.BadSettingIsNamedOnceAndThePlugInStaysInert
  ScenarioPlayTest.MissingTextureLoadsAsNullWithAWarning
  Cases_RadarBarExampleTest.DrawsTheBoxesOfTheCase_HealthAndArmour
  WidgetExampleTest.MoneyBalance1250WithChangePlus300
  WidgetExampleTest.MoneyIndicatorOutlivesExactly4000MsAcrossTheTickWrap
  WidgetExampleTest.AmmoReserve120AndClip30
  Cases_CrosshairExampleTest.DrawsTheTextureOfTheCase_ReloadingAssault
  WidgetExampleTest.StarsAt800WideStand16PixelsApart
)

# make_windows_cases WORK NATIVE_BUILD: the cases are every scenario the native simulator tests
# play to the end (run with VELOMARK_SIM_CASES set, they keep each scenario and its game folder:
# tests/sim/sim_tool.cpp), the radar moved to 0 and -0, whose stores of 0x00000000 and 0x80000000
# the Windows host must see as well, the money's letters a tenth apart, a settings file full of
# problems and a layout full of faults (both checked only, no scenario). Each is played and checked with the native
# velomark-sim. Returns 1 with the reasons on standard error if the native tests or a native run
# fail or a case is missing.
make_windows_cases() {
  local work=$1 native=$2 case name failures=0 filter=
  rm -rf "$work/cases"
  mkdir -p "$work/cases"
  # A case's name is its test's with each / as _; gtest's ? matches either.
  if [ "${3:-}" = required ]; then
    filter=$(IFS=:; echo "${windows_required_cases[*]//_/?}")
  fi
  # The tests in one shard per processor, all at once, as ctest runs them side by side.
  local shard shards pids=() tests_failed=0
  shards=$(nproc)
  for ((shard = 0; shard < shards; shard++)); do
    VELOMARK_SIM_CASES=$work/cases GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
      "$native/tests/sim/velomark_sim_tests" ${filter:+"--gtest_filter=$filter"} \
      >"$work/native-tests.$shard.log" 2>&1 &
    pids+=($!)
  done
  for shard in "${!pids[@]}"; do
    if ! wait "${pids[$shard]}"; then
      cat "$work/native-tests.$shard.log" >&2
      tests_failed=1
    fi
  done
  if [ "$tests_failed" -ne 0 ]; then
    echo "the native simulator tests failed" >&2
    return 1
  fi

  local radar=$work/cases/RadarMovedToZero
  mkdir -p "$radar"
  cp -R assets "$radar/game"
  sed -i -e '/^\[Radar\]/,/^\[/ { s/^fX=.*/fX=0/; s/^fY=.*/fY=-0/ }' \
    "$radar/game/SAMPFUNCS/Velomark/Velomark.ini"
  echo '{ "steps": [ { "mainLoop": 2, "present": 1 } ] }' >"$radar/scenario.json"

  # The money's letters a tenth of a letter apart: 10 px times 0.1f is 1.0000000149, which is
  # exactly 1 in single precision, but not in the 80 bits of x87 arithmetic, where each step
  # then lands a pixel further left.
  local tenth=$work/cases/MoneyLettersATenthApart
  local money_case=$work/cases/WidgetExampleTest.MoneyBalance1250WithChangePlus300
  if [ -d "$money_case" ]; then
    cp -R "$money_case" "$tenth"
    sed -i -e '/^\[Money\]/,/^\[/ s/^fLetterOffset=.*/fLetterOffset=0.1/' \
      "$tenth/game/SAMPFUNCS/Velomark/Velomark.ini"
  fi

  local broken=$work/cases/BrokenSettings/game/SAMPFUNCS/Velomark
  mkdir -p "$broken"
  printf '%s\r\n' 'stray=1' '[Components]' 'bRadarBar=True' ' bMoney = true ' 'bMony=true' \
    '; bAmmo=true' 'bAmmo' '[Radar]' 'fX=abc' 'fY="12px"' '[RadarBar]' 'fX=1e39' 'fY=nan' \
    'fWidth=1' 'fWidth=2' 'iHealthColorA=300' 'iHealthColorR=-' '[Monney]' 'fX=1' '[Radar]' \
    'fX=1' >"$broken/Velomark.ini"

  # A layout the plug-in draws with a fault of every kind the check warns of, checked only: the
  # warnings come from the draws of each build's own plug-in.
  local layout=$work/cases/LayoutFaults/game
  mkdir -p "$layout"
  cp -R assets/SAMPFUNCS "$layout/"
  sed -i -e '/^\[RadarBar\]/,/^\[/ s/^fX=.*/fX=600/' \
    -e '/^\[Ammo\]/,/^\[/ s/^fYOffset=.*/fYOffset=-4/' \
    -e '/^\[Money\]/,/^\[/ s/^fLetterWidth=.*/fLetterWidth=1.5/' \
    -e '/^\[Crosshair\]/,/^\[/ s/^iReadyColorA=.*/iReadyColorA=0/' \
    -e '/^\[Star\]/,/^\[/ s/^fX=.*/fX=700/' "$layout/SAMPFUNCS/Velomark/Velomark.ini"

  for name in "${windows_required_cases[@]}"; do
    if [ ! -d "$work/cases/$name" ]; then
      echo "the simulator tests no longer play the case $name" >&2
      failures=$((failures + 1))
    fi
  done

  # Many tests play the same scenario on the same game folder and check different things in it;
  # under Windows such a play is the same play, and costs seconds under emulation: it is kept
  # once, under the first name (the required ones first), the others listed in WORK/same-cases.txt.
  local -A first_of=()
  local key
  : >"$work/same-cases.txt"
  for case in "${windows_required_cases[@]/#/$work/cases/}" "$work"/cases/*/; do
    case=${case%/}
    [ -d "$case" ] || continue
    key=$(case_contents "$case")
    if [ -z "${first_of[$key]:-}" ]; then
      first_of[$key]=$case
    elif [ "${first_of[$key]}" != "$case" ]; then
      echo "$(basename "$case") = $(basename "${first_of[$key]}")" >>"$work/same-cases.txt"
      rm -rf "$case"
    fi
  done

  # The native runs, one case per processor at a time.
  for case in "$work"/cases/*/; do
    wait_for_a_processor
    play_natively "${case%/}" "$native" &
  done
  wait
  for case in "$work"/cases/*/; do
    case=${case%/}
    if [ -f "$case/native.failed" ]; then
      echo "$(basename "$case"): the native run failed:" >&2
      cat "$case/native.err" >&2
      failures=$((failures + 1))
    fi
  done
  [ "$failures" -eq 0 ]
}

# play_natively CASE NATIVE_BUILD: the case's scenario, if it has one, played with the native
# velomark-sim (CASE/native.failed left if that failed), and its settings checked.
play_natively() {
  if [ -f "$1/scenario.json" ]; then
    if (cd "$1" && "$2/sim/velomark-sim" --game-dir game --scenario scenario.json \
      --module "$2/velomark.so" --trace native.trace --trace-queries --out native-out \
      >native.out 2>native.err); then
      stores_at_call_end <"$1/native.trace" >"$1/native-stores-at-call-end.trace"
    else
      : >"$1/native.failed"
    fi
  fi
  check_natively "$1" "$2"
}

# case_contents CASE: a checksum of what a play or check of the case reads: its scenario, and its
# game folder's names, kinds, modes and files.
case_contents() {
  (
    cd "$1" || exit 1
    cat scenario.json 2>/dev/null || echo "no scenario"
    find game -print0 | sort -z | xargs -0 -r stat -c '%n %F %a'
    find game -type f -print0 | sort -z | xargs -0 -r sha256sum
  ) | sha256sum | cut -d' ' -f1
}

# The main display wine reports in these stages, which give it no display of its own. On Windows
# the check judges the pictures' proportions on the main display, so the native check, which
# knows no display, is given this one.
wine_main_display=1024x768

# check_natively CASE NATIVE_BUILD: the settings of the case's game folder checked with the
# native velomark-sim on wine's main display, its output in CASE/native.check, its exit status in
# CASE/native.check-status.
check_natively() {
  local status=0
  (cd "$1" && "$2/sim/velomark-sim" --check --game-dir game --screen "$wine_main_display" \
    >native.check 2>&1) || status=$?
  echo "$status" >"$1/native.check-status"
}

# Under Windows the plug-in stores into the process's memory itself, and the host reports the
# stores when the main-loop call that made them returns, in address order; it reads the wanted
# level from that memory itself too, unseen by the host (no "Query ReadGameInt32"); and its static
# initialisation runs inside LoadLibrary, before the host points its GetTickCount at the
# scenario's clock, so the queries made there, before initPlugin, are not seen either. The native
# trace shows all of them where they were made. This brings it to the Windows form: the
# WriteMemory lines of each main-loop call moved to the end of that call's lines, in address
# order (the addresses are written with eight hex digits, so text order is address order), and
# the queries Windows does not let the host see dropped.
stores_at_call_end() {
  awk '
    function flush(   i, j, line) {
      for (i = 2; i <= stores; i++) {
        line = store[i]
        for (j = i - 1; j >= 1 && store[j] > line; j--) store[j + 1] = store[j]
        store[j + 1] = line
      }
      for (i = 1; i <= stores; i++) print store[i]
      stores = 0
    }
    $0 == "initPlugin" { loaded = 1 }
    /^Query / && !loaded { next }
    $0 == "Query ReadGameInt32" { next }
    $0 == "MainLoop" || $0 == "Present" { flush(); inMainLoop = $0 == "MainLoop" }
    inMainLoop && /^WriteMemory / { store[++stores] = $0; next }
    { print }
    END { flush() }
  '
}

# compare_windows_trace CASE TRACE LABEL: the Windows trace TRACE of the case must equal its
# native trace with the stores at the end of their call, byte for byte.
compare_windows_trace() {
  diff -u --label "$(basename "$1") (native, stores at the end of their call)" \
    --label "$(basename "$1") ($3)" "$1/native-stores-at-call-end.trace" "$2"
}

# game_folder_unnamed: standard input, CRs removed, with the path on its first line, the game
# folder a check read, left out ("velomark-sim: the game folder …"): a native and a Windows run
# name the same folder by paths of their own. A first line that is not of a game folder (the
# bundled HUD, a folder holding no game) stays as it is, to differ.
game_folder_unnamed() {
  tr -d '\r' | sed '1s/^\(velomark-sim: the game folder \).*/\1…/'
}

# compare_windows_check CASE OUTPUT STATUS LABEL: the output of a Windows settings check, its
# CRs removed, and its exit status must be those of the native check; the first line names the
# game folder in both, each by its own path (game_folder_unnamed).
compare_windows_check() {
  local native_status
  native_status=$(cat "$1/native.check-status")
  if ! diff -u --label "$(basename "$1") --check (native, status $native_status)" \
    --label "$(basename "$1") --check ($4, status $3)" <(game_folder_unnamed <"$1/native.check") \
    <(game_folder_unnamed <"$2") || [ "$native_status" != "$3" ]; then
    return 1
  fi
}

# compare_windows_preview SNAPSHOTS GAME NATIVE_BUILD WORK LABEL: the snapshots a Windows preview
# of the game folder GAME wrote into the folder SNAPSHOTS must have the pixels of the native
# preview, file for file. The native one is drawn in WORK, a copy of GAME's SAMPFUNCS folder, at
# the same sizes: the common ones and the Windows screen's, the one size among the snapshots'
# names that is not common.
compare_windows_preview() {
  local screen
  screen=$(ls "$1" | sed -n 's/^\([0-9]*x[0-9]*\) 01 .*/\1/p' |
    grep -vxE '1920x1080|1366x768|1280x720|800x600' | head -1 || true)
  rm -rf "$4"
  mkdir -p "$4"
  cp -R "$2/SAMPFUNCS" "$4/"
  if ! "$3/sim/velomark-sim" --preview --game-dir "$4" --module "$3/velomark.so" \
    ${screen:+--screen "$screen"} >"$4/native.preview" 2>&1; then
    echo "the native preview failed: $(cat "$4/native.preview")" >&2
    return 1
  fi
  scripts/tools/same_pixels.py "$4/Velomark preview" "$1" "native preview" "$5"
}

# check_windows_specials RADAR_TRACE BROKEN_CHECK: what the comparisons alone would not notice
# if the native run went wrong the same way: the stores of the bits of 0 and -0 in the Windows
# trace of the radar case, and a problem of the broken settings file named in the output of its
# Windows check.
check_windows_specials() {
  local failures=0 store
  for store in 'WriteMemory 0x00858A10 0x00000000' 'WriteMemory 0x00866B70 0x80000000'; do
    if ! grep -qx "$store" "$1" 2>/dev/null; then
      echo "RadarMovedToZero: no '$store' in the Windows trace" >&2
      failures=$((failures + 1))
    fi
  done
  if ! tr -d '\r' <"$2" | grep 'Velomark.ini:9: Radar.fX: "abc" is not a number' >/dev/null
  then
    echo "BrokenSettings: the Windows check missed Radar.fX" >&2
    failures=$((failures + 1))
  fi
  [ "$failures" -eq 0 ]
}

# play_refused STATUS OUTPUT TRACE: a Windows play that must not have run, e.g. of a plug-in the
# host cannot bind. Wine loads such a plug-in anyway and aborts at its first call of a missing
# import, so it is not enough that the run failed: it must have run, and ended with a non-zero
# exit status STATUS, without any line of the tool's own in its standard output OUTPUT but the
# first, naming the game folder, which comes before the plug-in loads (so no completion line),
# and without a trace TRACE.
play_refused() {
  [ -f "$2" ] && [ "$1" -ne 0 ] 2>/dev/null &&
    ! tr -d '\r' <"$2" | grep -v '^velomark-sim: the game folder ' | grep '^velomark-sim: ' >/dev/null &&
    [ ! -e "$3" ]
}
