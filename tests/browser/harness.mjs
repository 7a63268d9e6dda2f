// What the browser tests share: the system's headless Chromium through playwright-core (which
// downloads nothing here), the editor started on a game folder, and the page's settling.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);

const CHROMIUM = '/usr/bin/chromium';

export function option(name) {
  const at = process.argv.indexOf(name);
  assert.ok(at > 0 && at + 1 < process.argv.length, 'missing ' + name);
  return path.resolve(process.argv[at + 1]);
}

export function startEditor(sim, game) {
  const editor = spawn(sim, ['--edit', '--game-dir', game, '--no-browser', '--port', '0'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let output = '';
    editor.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /the editor is at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) resolve({editor, address: match[1]});
    });
    editor.on('exit', (code) => reject(new Error('the editor stopped at once: ' + code)));
  });
}

export async function stopEditor(editor) {
  const code = await new Promise((resolve) => {
    editor.on('exit', (c) => resolve(c));
    editor.kill('SIGTERM');
  });
  assert.equal(code, 0, 'the editor did not stop cleanly');
}

// Runs use(context) in a fresh headless Chromium with a private profile.
export async function withBrowser(viewport, use) {
  let chromium;
  try {
    ({chromium} = require('playwright-core'));
  } catch (error) {
    console.error('playwright-core is not installed in tests/browser: run scripts/install_deps.sh');
    process.exit(1);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport,
  });
  try {
    return await use(context);
  } finally {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// Waits until the page has no preview or check in flight or waiting, and shows the last of each.
export async function settled(page) {
  await page.waitForFunction(() => pageIdle());
  await page.waitForTimeout(100);
  await page.waitForFunction(() => pageIdle());
}

export function median(values) { return percentile(values, 0.5); }

export function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}
