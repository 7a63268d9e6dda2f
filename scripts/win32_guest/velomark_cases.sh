# Guest part (see job.sh) of scripts/stages/test_win32.sh: plays the simulator's cases with the i686
# velomark-sim.exe and checks their settings, under wine32. Its inputs, in the shared folder:
#   cases/CASE/           game/ and scenario.json, as scripts/lib/windows_cases.sh makes them
#   velomark/plays.txt    one play a line: LABEL MODULE CASE; the case's scenario played with
#                         bin/MODULE as the plug-in, the trace (queries included) written to
#                         cases/CASE/LABEL.trace
#   velomark/checks.txt   one case a line: its settings checked (--check), the layout drawn by
#                         bin/Velomark.sf
# The outputs of play LABEL of CASE are out/CASE.LABEL.{out,err,status}, those of a check
# out/CASE.check.{out,err,status}.
#
# The runs go two at a time, one for each of the guest's processors.

# run_lines: the plays (LABEL MODULE CASE) or checks (CASE) on standard input, one after another.
run_lines() {
  while read -r first second third; do
    if [ -n "$third" ]; then
      cd "/share/cases/$third" || exit 1
      rm -f "$first.trace"
      run_windows "$third.$first" "$bin\\velomark-sim.exe" --game-dir game \
        --scenario scenario.json --module "$bin\\$second" --trace "$first.trace" --trace-queries
    else
      cd "/share/cases/$first" || exit 1
      run_windows "$first.check" "$bin\\velomark-sim.exe" --check --game-dir game \
        --module "$bin\\Velomark.sf"
    fi
  done
}

cat /share/velomark/plays.txt /share/velomark/checks.txt >/tmp/velomark-runs
sed -n '1~2p' /tmp/velomark-runs | run_lines &
sed -n '2~2p' /tmp/velomark-runs | run_lines
wait
