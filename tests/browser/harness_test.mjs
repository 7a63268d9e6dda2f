// The browser tests' harness leaves nothing behind: without playwright-core a browser test is
// skipped before it starts the editor, and an editor started by a test is gone once the test is,
// however the test ended. The editor here is a stand-in that notes its process id in the game
// folder it is given and waits to be stopped, so this test needs neither the driver nor a build.
//
// Usage: node harness_test.mjs
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const HANG_GUARD_MS = 60000;  // a run that takes this long is stuck, not slow

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-harness-'));
process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));

// The stand-in editor: one process (a shell would leave its own children behind), stopped
// cleanly by SIGTERM as the real one is.
const fakeSim = path.join(scratch, 'fake-sim');
fs.writeFileSync(fakeSim, `#!${process.execPath}
const fs = require('node:fs');
process.on('SIGTERM', () => process.exit(0));
setInterval(() => {}, 1000);
const game = process.argv[process.argv.indexOf('--game-dir') + 1];
fs.writeFileSync(game + '/pid', String(process.pid), {flag: 'wx'});
console.log('the editor is at http://127.0.0.1:1/');
`, {mode: 0o700});

function freshGame() { return fs.mkdtempSync(path.join(scratch, 'game-')); }

function startedPid(game) {
  const file = path.join(game, 'pid');
  return fs.existsSync(file) ? Number(fs.readFileSync(file, 'utf8')) : null;
}

// Alive, and not a zombie waiting for its parent to collect it.
function alive(pid) {
  try {
    return !/^\d+ \(.*\) Z/.test(fs.readFileSync('/proc/' + pid + '/stat', 'utf8'));
  } catch (error) {
    return false;
  }
}

async function goneSoon(pid) {
  for (let waited = 0; waited < HANG_GUARD_MS && alive(pid); waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return !alive(pid);
}

function run(script, args) {
  return spawnSync(process.execPath, [script, ...args],
                   {encoding: 'utf8', timeout: HANG_GUARD_MS, killSignal: 'SIGKILL'});
}

// A browser test where playwright-core cannot be found: the harness copied where no
// node_modules lies above it.
function checkSkipStartsNothing() {
  const copy = fs.mkdtempSync(path.join(scratch, 'no-driver-'));
  for (const file of ['harness.mjs', 'editor_process.mjs', 'editor_test.mjs']) {
    fs.copyFileSync(path.join(here, file), path.join(copy, file));
  }
  const game = freshGame();
  const result = run(path.join(copy, 'editor_test.mjs'),
                     ['--sim', fakeSim, '--assets', game, '--out', path.join(copy, 'out')]);
  assert.equal(result.error, undefined, 'the skipped test hung');
  assert.match(result.stderr, /playwright-core is not installed/);
  assert.equal(startedPid(game), null, 'the editor was started for a skipped test');
  assert.equal(fs.existsSync(path.join(copy, 'out')), false, 'the skipped test made its folder');
}

// Each way a test ends, after it started the editor: the editor is gone afterwards.
const ENDINGS = [
  {name: 'passes and stops the editor', code: 'await stopEditor(editor);', status: 0},
  {name: 'throws', code: 'throw new Error("a failed check");', status: 1},
  {name: 'fails an assertion', code: 'assert.equal(1, 2);', status: 1},
  {name: 'calls process.exit', code: 'process.exit(3);', status: 3},
  {name: 'is sent SIGTERM', code: 'process.kill(process.pid, "SIGTERM"); await wait();',
   signal: 'SIGTERM'},
  {name: 'is sent SIGINT', code: 'process.kill(process.pid, "SIGINT"); await wait();',
   signal: 'SIGINT'},
  {name: 'is killed outright', code: 'process.kill(process.pid, "SIGKILL");', signal: 'SIGKILL'},
];

async function checkEnding(ending) {
  const script = path.join(scratch, 'ending-' + ENDINGS.indexOf(ending) + '.mjs');
  fs.writeFileSync(script, `
import assert from 'node:assert/strict';
import {startEditor, stopEditor} from ${JSON.stringify(path.join(here, 'editor_process.mjs'))};
const wait = () => new Promise((resolve) => setTimeout(resolve, 60000));
const {editor} = await startEditor(process.argv[2], process.argv[3]);
${ending.code}
`);
  const game = freshGame();
  const result = run(script, [fakeSim, game]);
  const pid = startedPid(game);
  assert.ok(pid, ending.name + ': the editor did not start: ' + result.stderr);
  assert.equal(result.error, undefined, ending.name + ': the test hung');
  if (ending.signal) assert.equal(result.signal, ending.signal, ending.name);
  else assert.equal(result.status, ending.status, ending.name + ': ' + result.stderr);
  assert.ok(await goneSoon(pid), ending.name + ': the editor was left running');
}

checkSkipStartsNothing();
for (const ending of ENDINGS) await checkEnding(ending);
console.log('the harness left nothing behind');
