// The editor (velomark-sim --edit) as the browser tests run it: started on a game folder, and
// never outliving the test that started it, whichever way the test ends. The editor holds the
// test's output open, so one left running would also keep ctest waiting for the test to finish.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';

// The kernel ends the editor when this process dies, however it dies: a failed assertion, an
// exception, process.exit, a signal, SIGKILL from a ctest timeout (where no handler of ours would
// run). setpriv is util-linux's, which every Debian system has.
const DIE_WITH_PARENT = ['/usr/bin/setpriv', '--pdeathsig', 'SIGKILL', '--'];

// ownPort: on the game folder's own port, as a player starts it, instead of any free one.
function spawnEditor(sim, game, ownPort) {
  const [program, ...wrapper] = DIE_WITH_PARENT;
  const port = ownPort ? [] : ['--port', '0'];
  const child = spawn(program,
                      [...wrapper, sim, '--edit', '--game-dir', game, '--no-browser', ...port],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  return child;
}

export function startEditor(sim, game, {ownPort = false} = {}) {
  const editor = spawnEditor(sim, game, ownPort);
  return new Promise((resolve, reject) => {
    let output = '';
    editor.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /the editor is at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) resolve({editor, address: match[1]});
    });
    editor.on('exit', (code) => reject(new Error('the editor stopped at once: ' + code)));
    editor.on('error', reject);
  });
}

export async function stopEditor(editor) {
  if (editor.exitCode !== null || editor.signalCode !== null) {
    assert.fail('the editor had stopped before the test was done: ' + editor.exitCode);
  }
  const code = await new Promise((resolve) => {
    editor.on('exit', (c) => resolve(c));
    editor.kill('SIGTERM');
  });
  assert.equal(code, 0, 'the editor did not stop cleanly');
}
