#!/bin/sh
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
#   run_windows NAME PROGRAM ARGUMENT...
#       runs PROGRAM (e.g. "$bin\\velomark-sim.exe") under wine with no input, in the current
#       folder, its output in $out/NAME.out and $out/NAME.err (as written: Windows line ends),
#       its exit status in $out/NAME.status, and prints a TIME line. Returns the exit status.
#       A crash is exit status 5 with no debugger (winedbg is off): check outputs, not only that.
#   $bin    the programs' folder as a Windows path; write Windows paths with printf, not echo.
#   $out    /share/out, for the outputs.
# A part that cannot do its work exits non-zero; the comparisons are made on the host.
#
# To add runs: add a part (see velomark_cases.sh, the one scripts/stages/test_win32.sh uses), put
# its programs into bin/ and its inputs into the folder from the host script, and check its outputs
# there. All parts run in the same boot and the same wine session.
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

run_windows() {
  name=$1
  shift
  started=$(uptime_cs)
  status=0
  wine "$@" </dev/null >"$out/$name.out" 2>"$out/$name.err" || status=$?
  echo "$status" >"$out/$name.status"
  echo "TIME $name: $(seconds_since "$started") s (exit status $status)"
  return "$status"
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
done

echo 'exit' >&9
exec 9>&-
wineserver -w
echo "job: ended after $(seconds_since 0) s of uptime"
exit "$failed"
