#!/usr/bin/env bash
# The guest's job (guest_init runs it as /share/job.sh): runs, in one wine session kept alive,
# the parts in /share/parts/*.sh in name order and leaves their outputs in /share/out.
#
# What the host puts in the shared folder (scripts/win32_guest/run_vm.sh shares it as /share):
#   job.sh, guest_wine.sh   this script and the wine settings the prefix was made with
#   bin/, bin.sha256        the programs and DLLs, with their expected sha256 sums
#                           (sha256sum format, names relative to bin/)
#   parts/NAME.sh           sourced one after the other in a subshell each
#   anything else           the parts' inputs
#
# The programs are copied to the guest's own disk first and run from /tmp/bin (Windows path
# Z:\tmp\bin): started from the shared folder, a program crashes at its first instruction,
# although its bytes are the same. The copies are checked against bin.sha256 here, in the guest,
# so the bytes that ran are the ones the host meant. The data (game folders, scenarios, traces)
# stays in the shared folder.
#
# For the parts:
#   run_windows [--once] NAME PROGRAM ARGUMENT...
#       runs PROGRAM (e.g. "$bin\\velomark-sim.exe") under wine with no input, in the current
#       folder, its output in $out/NAME.out and $out/NAME.err (as written: Windows line ends),
#       its exit status in $out/NAME.status, and prints a TIME line. Returns the exit status.
#       A crash is exit status 5 with no debugger (winedbg is off): check outputs, not only that.
#       A run still going after $run_limit seconds is stopped (see below) and run once more;
#       with --once, for a run that changes what a later run reads (an install), it is not.
#       run_limit=SECONDS run_windows ... gives one run another limit.
#   $bin    the programs' folder as a Windows path; write Windows paths with printf, not echo.
#   $out    /share/out, for the outputs.
# A part that cannot do its work exits non-zero; the comparisons are made on the host.
#
# To add runs: add a part (see velomark_cases.sh, the one scripts/stages/test_win32.sh uses), put
# its programs into bin/ and its inputs into the folder from the host script, and check its outputs
# there. All parts run in the same boot and the same wine session.
#
# Time limit: each run of a program gets $run_limit seconds (180; a part may give a slower run
# more). Here a play or a check takes 5 to 35 s and the tools' preview about 60 s, on a two-core
# machine shared with other work (the TIME lines), so a run at the limit is not slow but stuck.
# Under this emulation wine has been seen to leave a play that had done all its work, written its
# outputs and its last lines, never ending (docs/windows.md). Such a run is stopped: where the
# threads of its processes stand in the kernel, and its output so far, are printed; and it is run
# once more, saying so. A run stuck a second time stops the job: the runs still to come are not
# started, the job ends with status 1 and the guest powers off, so that the host reports it at
# once rather than at the guest's own limit.

# bash for wait -n: a run and its limit are waited for together, and a run ends without delay.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
. /share/guest_wine.sh
out=/share/out
bin='Z:\tmp\bin'
mkdir -p "$out"
echo "job: started after $(seconds_since 0) s of uptime"

rm -rf /tmp/bin
cp -R /share/bin /tmp/bin
if ! (cd /tmp/bin && sha256sum --check --quiet /share/bin.sha256); then
  echo "job: the programs' copies in the guest are not the bytes the host gave"
  exit 1
fi
echo "job: the programs' copies in the guest have the sha256 sums the host gave"

run_limit=180
stopped=/tmp/job-stopped

# run_windows [--once] NAME PROGRAM ARGUMENT...: see above.
run_windows() {
  local once=false name attempt status
  if [ "$1" = --once ]; then
    once=true
    shift
  fi
  name=$1
  shift
  for attempt in 1 2; do
    if [ -e "$stopped" ]; then
      echo "TIME $name: not run, the job stops: $(cat "$stopped")"
      echo "not run" >"$out/$name.status"
      return 1
    fi
    status=0
    run_with_limit "$name" "$@" || status=$?
    [ "$status" -eq 124 ] || return "$status"
    if [ "$attempt" -eq 1 ] && ! $once; then
      echo "job: $name: run once more, since the first run did not end within $run_limit s"
    else
      echo "$name did not end within $run_limit s$($once || echo ', twice')" >"$stopped"
      echo "job: $name: did not end within $run_limit s$($once || echo ', twice'): the job stops"
      return 124
    fi
  done
}

# run_with_limit NAME PROGRAM ARGUMENT...: one run; status 124 when it reached the limit and was
# stopped. The run gets a session of its own, so that the programs it starts (cmd.exe runs
# velomark-sim.exe for a .cmd file) are stopped with it.
run_with_limit() {
  local name=$1 started pid limit ended status
  shift
  started=$(uptime_cs)
  setsid wine "$@" </dev/null >"$out/$name.out" 2>"$out/$name.err" &
  pid=$!
  sleep "$run_limit" &
  limit=$!
  status=0
  wait -n -p ended "$pid" "$limit" || status=$?
  if [ "$ended" = "$pid" ]; then
    kill "$limit" 2>/dev/null
    wait "$limit" 2>/dev/null
    echo "$status" >"$out/$name.status"
    echo "TIME $name: $(seconds_since "$started") s (exit status $status)"
    return "$status"
  fi
  echo "TIME $name: stopped after $(seconds_since "$started") s, the limit (no exit status)"
  echo "job: $name: still running after $run_limit s: $*"
  where_it_stands "$pid"
  echo "job: $name: its output so far (standard output, then standard error):"
  tr -d '\r' <"$out/$name.out" | tail -n 20 | sed 's/^/  | /'
  tr -d '\r' <"$out/$name.err" | tail -n 20 | sed 's/^/  ! /'
  stop_session "$pid"
  echo "stopped after $run_limit s" >"$out/$name.status"
  return 124
}

# where_it_stands PID: each process of the run's session and each of its threads: its state, the
# kernel function it waits in, its system call and kernel stack; then wine's other processes.
where_it_stands() {
  local process task
  for process in $(session_processes "$1" | awk '{ print $1 }'); do
    echo "job:   process $process: $(tr '\0' ' ' <"/proc/$process/cmdline" 2>/dev/null)"
    for task in /proc/"$process"/task/*; do
      echo "job:     thread ${task##*/}: state $(awk '{ print $3 }' "$task/stat" 2>/dev/null)," \
        "waits in $(cat "$task/wchan" 2>/dev/null), system call $(cat "$task/syscall" 2>/dev/null)"
      sed 's/^/job:       /' "$task/stack" 2>/dev/null | head -n 12
    done
  done
  echo "job:   wine's processes:"
  ps -e -o pid,sid,stat,etimes,args | grep -i -e wine -e '\.exe' | grep -v grep |
    sed 's/^/job:     /'
}

# stop_session PID: the run's session ended (TERM, then KILL); waited for, unless its processes
# cannot be ended at all (stuck in the kernel), which is said.
stop_session() {
  local waited
  kill -TERM -- -"$1" 2>/dev/null
  for waited in $(seq 20); do
    [ -z "$(session_processes "$1")" ] && break
    [ "$waited" -eq 10 ] && kill -KILL -- -"$1" 2>/dev/null
    sleep 1
  done
  if [ -n "$(session_processes "$1")" ]; then
    echo "job:   its processes did not end even when killed:"
    session_processes "$1" | sed 's/^/job:     /'
  else
    wait "$1" 2>/dev/null
  fi
}
# session_processes SID: the processes of the session that have not ended (zombies aside).
session_processes() {
  ps -e -o pid=,sid=,stat=,wchan:32=,args= | awk -v sid="$1" '$2 == sid && $3 !~ /^Z/'
}

# One wine session for all the runs: without it, every run starts and stops the wine server and
# Windows' services again, several seconds each under emulation.
started=$(uptime_cs)
mkfifo /tmp/session
wine cmd.exe </tmp/session >/tmp/session.log 2>&1 &
exec 9>/tmp/session
echo 'echo session-up' >&9
waited=0
while ! grep -q session-up /tmp/session.log 2>/dev/null; do
  if [ "$waited" -ge 1200 ]; then
    echo "job: the wine session did not start in 240 s"
    exit 1
  fi
  sleep 0.2
  waited=$((waited + 1))
done
echo "TIME wine session started: $(seconds_since "$started") s"

failed=0
for part in /share/parts/*.sh; do
  [ -f "$part" ] || continue
  started=$(uptime_cs)
  if (. "$part"); then
    echo "TIME part $(basename "$part"): $(seconds_since "$started") s"
  else
    echo "job: the part $(basename "$part") failed"
    failed=1
  fi
  if [ -e "$stopped" ]; then
    echo "job: stopped in the part $(basename "$part"): $(cat "$stopped")"
    failed=1
    break
  fi
done

echo 'exit' >&9
exec 9>&-
# A program left running (stuck) would keep wine's server, and the guest, up for good.
if ! timeout 60 wineserver -w; then
  echo "job: wine's programs still ran 60 s after the last run; they are ended"
  ps -e -o pid,stat,etimes,args | grep -i -e wine -e '\.exe' | grep -v grep | sed 's/^/job:   /'
  wineserver -k
  failed=1
fi
echo "job: ended after $(seconds_since 0) s of uptime"
exit "$failed"
