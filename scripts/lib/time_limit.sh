# Sourced by the stages that run our programs under wine64 (through scripts/lib/wine_env.sh): a
# time limit for each run, so that a run that never ends fails the stage at once, with its name,
# how long it ran and its output so far, rather than holding the test command until CI's own
# limit. A program under wine can do all its work and then never exit (seen with wine32 under
# QEMU's emulation: docs/windows.md); the guest's runs have their own limit, in
# scripts/win32_guest/job.sh, and the tests under qemu-i386 ctest's (scripts/stages/test_32bit.sh).
#
#   . scripts/lib/time_limit.sh
#   limited SECONDS NAME COMMAND...
#       runs COMMAND with the call's input and output and returns its exit status. Still running
#       after SECONDS, it is stopped (its process group: TERM, then KILL 10 s later), and the
#       stage ends at once with status 1: from the stage's own shell, from a subshell or from a
#       background job alike. The stage's other background jobs are stopped and its EXIT trap
#       runs (start_wine's stops every program of the stage's wine prefix).

limited_stage=$$
# The stage's standard error as it was when sourced: a run's own is usually a file.
exec {limited_report}>&2
trap limited_stop_stage USR1

limited() {
  local seconds=$1 name=$2 started=$SECONDS status=0 self=$BASHPID target shown='' report
  local -a targets
  shift 2
  timeout -k 10 "$seconds" "$@" || status=$?
  if [ "$status" -ne 124 ] && [ "$status" -ne 137 ]; then
    return "$status"
  fi
  if [ $((SECONDS - started)) -lt "$seconds" ]; then
    return "$status"  # the program's own exit status, not the limit's
  fi
  # Where the run's output went, read before this shell's own output is redirected below.
  targets=("$(readlink "/proc/$self/fd/1" || true)" "$(readlink "/proc/$self/fd/2" || true)")
  # Output that went to the stage's own standard error is above already.
  report=$(readlink "/proc/$self/fd/$limited_report" || true)
  {
    echo "$name: stopped after $((SECONDS - started)) s, its limit of $seconds s: $*"
    for target in "${targets[@]}"; do
      if [ "$target" = "$shown" ] || [ "$target" = "$report" ]; then
        continue
      elif [ -f "$target" ]; then
        echo "$name: its output so far (the end of $target):"
        tail -n 20 "$target" | tr -d '\r' | sed 's/^/  | /'
      else
        echo "$name: some of its output went to $target"
      fi
      shown=$target
    done
    echo "$name: the stage stops here"
  } >&"$limited_report"
  if [ "$self" = "$limited_stage" ]; then
    limited_stop_stage
  fi
  kill -USR1 "$limited_stage"
  exit 1
}

# The stage's end when a run reached its limit: its background jobs (other runs) stopped, each
# with its children (a run's timeout, which passes it on), then its exit, which runs its EXIT trap.
limited_stop_stage() {
  local job
  for job in $(jobs -p); do
    pkill -TERM -P "$job" 2>/dev/null || true
    kill "$job" 2>/dev/null || true
  done
  exit 1
}
