// The layout editor in a real browser: the system's headless Chromium, driven through
// playwright-core (which downloads nothing here). It drags a widget, changes a colour, switches
// a widget off and saves, then checks the saved settings file byte by byte and what a freshly
// loaded module draws from it; it also meets a broken number and a file changed on disk.
//
// Usage: node editor_test.mjs --sim velomark-sim --assets DIR --out DIR
// Screenshots of the page are left in the --out folder.
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
let chromium;
try {
  ({chromium} = require('playwright-core'));
} catch (error) {
  console.error('playwright-core is not installed in tests/browser: run scripts/install_deps.sh');
  process.exit(1);
}

const CHROMIUM = '/usr/bin/chromium';
const SCREEN = [1920, 1080];

function option(name) {
  const at = process.argv.indexOf(name);
  assert.ok(at > 0 && at + 1 < process.argv.length, 'missing ' + name);
  return path.resolve(process.argv[at + 1]);
}

const sim = option('--sim');
const assets = option('--assets');
const out = option('--out');

// A game folder whose settings file has Windows line endings, a note of the player's own and a
// key the plug-in does not know: all of it must survive a save.
function makeGame() {
  const game = path.join(out, 'game');
  fs.rmSync(game, {recursive: true, force: true});
  fs.cpSync(assets, game, {recursive: true});
  const ini = path.join(game, 'SAMPFUNCS', 'Velomark', 'Velomark.ini');
  let text = fs.readFileSync(ini, 'utf8').replace(/\r\n/g, '\n');
  text = text.replace('[Money]\n', '[Money]\n; my own note\nfMyOwnKey=7\n');
  text = text.replace(/\n/g, '\r\n');
  fs.writeFileSync(ini, text);
  return {game, ini, original: text};
}

function startEditor(game) {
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

// Waits until the page has no preview in flight and shows the widget boxes of the last one.
async function settled(page) {
  await page.waitForFunction(() => !previewInFlight && !previewPending);
  await page.waitForTimeout(100);
  await page.waitForFunction(() => !previewInFlight && !previewPending);
}

function lines(text) { return text.split('\r\n'); }

function traceOf(game) {
  const scenario = path.join(out, 'check.json');
  fs.writeFileSync(scenario, JSON.stringify({
    screen: [640, 448],
    game: {health: 100, armor: 0, money: 500, weaponSlot: 4, clip: 30, total: 120},
    steps: [{at: 0, mainLoop: 2, present: 1}],
  }));
  const run = spawnSync(sim, ['--game-dir', game, '--scenario', scenario, '--trace', '-'],
                        {encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.split('\n');
}

async function main() {
  fs.mkdirSync(out, {recursive: true});
  const {game, ini, original} = makeGame();
  const {editor, address} = await startEditor(game);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: {width: 1600, height: 1000},
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    await page.goto(address);
    await page.locator('.box[data-widget="RadarBar"]').waitFor();
    await page.locator('.box[data-widget="Money"]').waitFor();
    await settled(page);
    await page.screenshot({path: path.join(out, 'editor-loaded.png')});

    // Drag the radar bar right and up; its fX and fY follow in canvas units.
    const fX = page.locator('#setting-RadarBar-fX');
    const fY = page.locator('#setting-RadarBar-fY');
    assert.equal(await fX.inputValue(), '40.0');
    assert.equal(await fY.inputValue(), '418.0');
    const stageWidth = await page.locator('#stage').evaluate((stage) => stage.clientWidth);
    const bar = await page.locator('.box[data-widget="RadarBar"]').boundingBox();
    const start = {x: bar.x + bar.width / 2, y: bar.y + bar.height / 2};
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 60, start.y - 30, {steps: 8});
    await page.mouse.move(start.x + 120, start.y - 60, {steps: 8});
    await page.mouse.up();
    await settled(page);
    const unitsPerPixel = SCREEN[0] / stageWidth;
    const movedX = Number(await fX.inputValue());
    const movedY = Number(await fY.inputValue());
    assert.ok(Math.abs(movedX - (40 + 120 * unitsPerPixel * 640 / SCREEN[0])) < 0.2, 'fX ' + movedX);
    assert.ok(Math.abs(movedY - (418 - 60 * unitsPerPixel * 448 / SCREEN[1])) < 0.2, 'fY ' + movedY);
    // The preview, drawn by the module, put the bar where the new fX says.
    const barBox = await page.evaluate(() => state.widgets.find((w) => w.name === 'RadarBar'));
    assert.ok(Math.abs(barBox.x0 - Math.trunc(movedX * SCREEN[0] / 640)) <= 3,
              'the bar is drawn at ' + barBox.x0);

    // An arrow key nudges the focused widget by one canvas unit.
    await page.locator('.box[data-widget="RadarBar"]').focus();
    await page.keyboard.press('ArrowRight');
    await settled(page);
    const nudgedX = Number(await fX.inputValue());
    assert.ok(Math.abs(nudgedX - movedX - 1) < 0.01, 'nudged to ' + nudgedX);

    // Green health.
    await page.locator('#setting-RadarBar-iHealthColor').fill('#00ff00');
    await settled(page);
    const channel = (c) => page.locator(`[data-key="RadarBar.iHealthColor${c}"]`).inputValue();
    assert.deepEqual([await channel('R'), await channel('G'), await channel('B')], ['0', '255', '0']);

    // The money counter off: the module draws it no more.
    await page.locator('#setting-Components-bMoney').uncheck();
    await settled(page);
    assert.equal(await page.locator('.box[data-widget="Money"]').count(), 0);
    assert.equal(await page.locator('.box[data-widget="Ammo"]').count(), 1);

    // A broken number: the check's words beside its control and a warning before saving, which
    // the player declines.
    const width = page.locator('#setting-RadarBar-fWidth');
    await width.fill('abc');
    await settled(page);
    const problem = page.locator('.setting:has(#setting-RadarBar-fWidth) .problems li');
    assert.match(await problem.first().textContent(), /RadarBar\.fWidth: invalid stof argument/);
    assert.equal(await page.locator('#blocking').isVisible(), true);
    await page.screenshot({path: path.join(out, 'editor-broken-number.png')});
    let asked = '';
    page.once('dialog', (dialog) => { asked = dialog.message(); dialog.dismiss(); });
    await page.locator('#save').click();
    await page.waitForFunction(() => /not saved/.test(document.querySelector('#status').textContent));
    assert.match(asked, /will not start/);
    assert.equal(fs.readFileSync(ini, 'utf8'), original, 'saved although declined');
    await width.fill('100.0');
    await settled(page);
    assert.equal(await page.locator('#blocking').isVisible(), false);

    // Save: only the changed values differ, every other byte stays.
    await page.locator('#save').click();
    await page.waitForFunction(() => /^saved /.test(document.querySelector('#status').textContent));
    await page.screenshot({path: path.join(out, 'editor.png')});
    const saved = fs.readFileSync(ini, 'utf8');
    assert.equal(fs.readFileSync(ini + '.bak', 'utf8'), original);
    assert.ok(!/[^\r]\n/.test(saved), 'a line lost its CR LF ending');
    const before = lines(original);
    const after = lines(saved);
    assert.equal(after.length, before.length);
    const changed = {};
    for (let i = 0; i < before.length; ++i) {
      if (before[i] !== after[i]) changed[before[i]] = after[i];
    }
    assert.deepEqual(changed, {
      'bMoney=true': 'bMoney=false',
      'fX=40.0': 'fX=' + nudgedX,
      'fY=418.0': 'fY=' + movedY,
      'iHealthColorR=200': 'iHealthColorR=0',
      'iHealthColorG=40': 'iHealthColorG=255',
      'iHealthColorB=40': 'iHealthColorB=0',
    });
    assert.ok(saved.includes('; my own note\r\nfMyOwnKey=7\r\n'));

    // A freshly loaded module draws what was saved: green health at the new place, no money.
    const trace = traceOf(game);
    const health = trace.find((line) => /^DrawBox .* 0xFF00FF00$/.test(line));
    assert.ok(health, 'no green health box in the trace');
    assert.equal(Number(health.split(" ")[1]), Math.round(nudgedX));  // 640 × 448: one pixel a unit
    assert.ok(!trace.some((line) => /^DrawTexture .*dollar/.test(line)), 'the money counter is still drawn');
    assert.ok(trace.some((line) => /^DrawTexture .*characters/.test(line)), 'no ammo drawn');

    // The file changes on disk behind the editor's back: the next save says so and writes
    // nothing.
    const theirs = saved + '; changed by another program\r\n';
    fs.writeFileSync(ini, theirs);
    await page.locator('#setting-Star-fOffset').fill('3.0');
    await settled(page);
    await page.locator('#save').click();
    await page.waitForFunction(() => /changed on disk/.test(document.querySelector('#status').textContent));
    assert.equal(fs.readFileSync(ini, 'utf8'), theirs);
    // Reloading takes the file as it is now.
    await page.locator('#reload').click();
    await page.waitForFunction(() => /^reloaded /.test(document.querySelector('#status').textContent));
    assert.equal(await page.locator('#setting-Star-fOffset').inputValue(), '2.0');

    assert.deepEqual(pageErrors, []);
  } finally {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
    editor.kill('SIGTERM');
  }
  const code = await new Promise((resolve) => editor.on('exit', (c) => resolve(c)));
  assert.equal(code, 0, 'the editor did not stop cleanly');
  console.log('editor browser test passed; screenshots in ' + out);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
