#!/usr/bin/env bash
# Root runs the tools beside another user who has planted links (to a file only root may read),
# files and FIFOs under every name a tool might take in the shared temporary folder and in shared
# output folders, under this program's own names as well as those of its earlier versions. The
# check, a preview, a scenario and the editor with one save must each work, none may hang, and
# no planted file, nor the file the links point at, may change; the tools leave nothing behind.
# Usage: scripts/stages/test_planted_names.sh BUILD   (a native build with velomark-sim; as root)
set -euo pipefail
sim="$(realpath "$1")/sim/velomark-sim"
cd "$(dirname "$0")/../.."
if [ "$(id -u)" != 0 ]; then
  echo "planted names: run as root (another user plants the names)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The other user passes through, and writes only where anyone may: a temporary folder of the
# test's own (sticky and open to all, as /tmp is) and two shared output folders.
chmod 711 "$work"
shared=$work/tmp
mkdir -m 1777 "$shared" "$shared/out" "$shared/trace"
secret=$work/secret
printf 'only root reads this\n' >"$secret"
chmod 600 "$secret"
cp -r assets "$work/game"
cp -r assets "$work/edit"
mkdir -m 1777 "$work/game/Velomark preview"

as_other() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
python=/usr/bin/python3  # the system's, which the other user may run too

# The planting, as the other user: the module copies' names of earlier versions for the next few
# thousand process ids, folders under the editors' and the private folders' prefixes (a FIFO as
# their lock, or old and without one), the write probes' and the trace's work names, and links
# named like private folders.
as_other "$python" - "$shared" "$secret" "$work/game/Velomark preview" <<'EOF'
import os, sys, time
shared, secret, preview = sys.argv[1:4]
pid_max = int(open('/proc/sys/kernel/pid_max').read())
next_pid = int(open('/proc/sys/kernel/ns_last_pid').read()) + 1

def plant(path, kind):
    if kind == 0:
        os.symlink(secret, path)
    elif kind == 1:
        with open(path, 'w') as file:
            file.write('planted\n')
    else:
        os.mkfifo(path)

for offset in range(4000):
    pid = (next_pid + offset) % pid_max
    for counter in range(4):
        plant(f'{shared}/velomark-module-{pid}-{counter}.so', pid % 3)
for name in ('velomark-edit-0123456789abcdef0123456789abcdef', 'velomark-private-AbC123'):
    os.mkdir(f'{shared}/{name}')
    os.mkfifo(f'{shared}/{name}/{"velomark-editor.lock" if "edit" in name else "velomark.lock"}')
for name in ('velomark-edit-fedcba9876543210fedcba9876543210', 'velomark-private-dEf456'):
    os.mkdir(f'{shared}/{name}')
    plant(f'{shared}/{name}/kept', 1)
    hour_ago = time.time() - 3600
    os.utime(f'{shared}/{name}', (hour_ago, hour_ago))
os.symlink(preview, f'{shared}/velomark-private-ghI789')
plant(f'{shared}/out/.velomark-sim-write-test', 0)
plant(f'{shared}/trace/trace.txt.partial', 0)
plant(f'{preview}/velomark-preview-probe.tmp', 0)
EOF

# Every entry under the shared folders and the secret: kind, mode, owner and contents (a link's
# target, a file's hash); FIFOs are never opened.
listing() {
  "$python" - "$shared" "$work/game/Velomark preview" "$secret" <<'EOF'
import hashlib, os, stat, sys
def describe(path):
    status = os.lstat(path)
    if stat.S_ISLNK(status.st_mode):
        content = 'link ' + os.readlink(path)
    elif stat.S_ISREG(status.st_mode):
        content = hashlib.sha256(open(path, 'rb').read()).hexdigest()
    else:
        content = ''
    print(path, oct(status.st_mode), status.st_uid, status.st_gid, content)
for top in sys.argv[1:]:
    describe(top)
    for folder, folders, files in os.walk(top):
        for name in sorted(folders + files):
            describe(os.path.join(folder, name))
EOF
}

listing | sort >"$work/before"

failures=0
fail() {
  echo "planted names: $*" >&2
  failures=$((failures + 1))
}
run() {
  local name=$1
  shift
  local status=0
  TMPDIR=$shared timeout 30 "$@" >"$work/$name.out" 2>&1 || status=$?
  if [ "$status" -eq 124 ]; then
    fail "$name: hung (stopped after 30 s): $(tail -c 600 "$work/$name.out")"
  elif [ "$status" -ne 0 ]; then
    fail "$name: exit status $status: $(tail -c 600 "$work/$name.out")"
  fi
}

run check "$sim" --check --game-dir "$work/game"
grep -q 'settings OK' "$work/check.out" || fail "check: no verdict"
run preview "$sim" --preview --game-dir "$work/game" --screen 640x480
ls "$work/game/Velomark preview/"*.png >/dev/null 2>&1 || fail "preview: no pictures"
run scenario "$sim" --game-dir "$work/game" --out "$shared/out" --trace "$shared/trace/trace.txt"
[ -s "$shared/trace/trace.txt" ] || fail "scenario: no trace"
ls "$shared/out/"*.png >/dev/null 2>&1 || fail "scenario: no snapshots"

# The editor, one save through its own page's API.
status=0
TMPDIR=$shared timeout 30 "$python" - "$sim" "$work/edit" >"$work/editor.out" 2>&1 <<'EOF' ||
import http.client, json, re, signal, subprocess, sys
sim, game = sys.argv[1:3]
editor = subprocess.Popen([sim, '--edit', '--game-dir', game, '--no-browser', '--port', '0'],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
printed = ''
while not (found := re.search(r'127\.0\.0\.1:([0-9]+)/', printed)):
    line = editor.stdout.readline()
    if not line:
        sys.exit('the editor printed no address: ' + printed)
    printed += line
host = '127.0.0.1:' + found.group(1)
connection = http.client.HTTPConnection(host, timeout=30)
connection.request('GET', '/')
token = re.search(r'name="velomark-token" content="([0-9a-f]{32})"',
                  connection.getresponse().read().decode()).group(1)
connection.request('POST', '/api/save', json.dumps({'values': {'Money.fX': '590'}}),
                   {'Origin': 'http://' + host, 'X-Velomark-Token': token,
                    'Content-Type': 'application/json'})
answer = connection.getresponse()
body = answer.read().decode()
editor.send_signal(signal.SIGTERM)
status = editor.wait(timeout=30)
if answer.status != 200 or status != 0:
    sys.exit(f'save answered {answer.status} ({body}); the editor ended with {status}')
EOF
  status=$?
[ "$status" -ne 124 ] || fail "editor: hung (stopped after 30 s): $(tail -c 600 "$work/editor.out")"
[ "$status" -eq 124 ] || [ "$status" -eq 0 ] || fail "editor: $(tail -c 600 "$work/editor.out")"
grep -q '^fX=590' "$work/edit/SAMPFUNCS/Velomark/Velomark.ini" || fail "editor: nothing saved"

listing | sort >"$work/after"
# New: only what the tools were asked to write (snapshots, the trace, the preview's pictures and
# its list of them). Changed or gone: nothing.
outputs="^($shared/out/[^/]*\.png|$shared/trace/trace\.txt|$work/game/Velomark preview/[^/]*\.png|\
$work/game/Velomark preview/velomark-preview-files\.txt) "
if ! diff "$work/before" <(grep -vE "$outputs" "$work/after") >"$work/changes"; then
  fail "entries changed (< before, > after):"
  head -40 "$work/changes" >&2
fi

if [ "$failures" -ne 0 ]; then
  echo "planted names: $failures failures" >&2
  exit 1
fi
echo "planted names: the check, a preview, a scenario and the editor left every planted name alone"
