// What the browser tests share: the system's headless Chromium through playwright-core (which
// downloads nothing here), the editor started on a game folder (editor_process.mjs), and the
// page's settling.
//
// Without playwright-core a test importing this ends here, before it starts anything: the
// driver is looked for while this module loads, that is before the importing test's own code
// runs.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);

const CHROMIUM = '/usr/bin/chromium';

const chromium = (() => {
  try {
    return require('playwright-core').chromium;
  } catch (error) {
    // The words ctest's SKIP_REGULAR_EXPRESSION looks for (CMakeLists.txt).
    console.error('playwright-core is not installed in tests/browser, so the browser test is ' +
                  'skipped: run scripts/install_deps.sh (or npm ci in tests/browser)');
    return process.exit(1);
  }
})();

export {startEditor, stopEditor} from './editor_process.mjs';
import {startEditor, stopEditor} from './editor_process.mjs';

export function option(name) {
  const at = process.argv.indexOf(name);
  assert.ok(at > 0 && at + 1 < process.argv.length, 'missing ' + name);
  return path.resolve(process.argv[at + 1]);
}

// Runs use(address) with the editor started on a fresh copy of the game folder assets, as
// "Games/My game" in a private folder, all of it gone afterwards.
export async function withEditorOnCopy(sim, assets, use) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-game-'));
  const game = path.join(root, 'Games', 'My game');
  fs.cpSync(assets, game, {recursive: true});
  const {editor, address} = await startEditor(sim, game);
  try {
    return await use(address);
  } finally {
    await stopEditor(editor);
    fs.rmSync(root, {recursive: true, force: true});
  }
}

// Runs use(context) in a fresh headless Chromium with a private profile.
export async function withBrowser(viewport, use) {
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
  await page.waitForFunction(() => window.editorPage && editorPage.idle());
  await page.waitForTimeout(100);
  await page.waitForFunction(() => window.editorPage && editorPage.idle());
}

export function median(values) { return percentile(values, 0.5); }

export function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

// A new page of the editor at address, loaded and settled, with the errors it throws collected.
export async function openPage(context, address) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(address);
  await page.waitForSelector('#setting-Star-fX');
  await settled(page);
  return {page, errors};
}
