// The layout editor in a real browser: the system's headless Chromium, driven through
// playwright-core (which downloads nothing here). It picks widgets in an overlap and from the
// list, nudges, drags with and without snapping, undoes and redoes, follows the status and the
// game-state presets and the first preview's game state, changes a colour, switches a widget off
// and saves, then checks the saved settings file byte by byte and what a freshly loaded module
// draws from it; it also meets a broken number and a file changed on disk.
//
// Usage: node editor_test.mjs --sim velomark-sim --assets DIR --out DIR [--docs FILE]
// Screenshots of the page are left in the --out folder; with --docs, the one of the bundled
// layout with a widget selected is also written to FILE (docs/editor.png is made so). The game
// folder is a fresh one under the temporary folder, "Games/My game", so that the page shows no
// build folder's path.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {option, settled, startEditor, stopEditor, withBrowser} from './harness.mjs';

const SCREEN = [1920, 1080];

const sim = option('--sim');
const assets = option('--assets');
const out = option('--out');
const docs = process.argv.includes('--docs') ? option('--docs') : null;

// A game folder whose settings file has Windows line endings, a note of the player's own and a
// key the plug-in does not know: all of it must survive a save.
function makeGame() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-test-'));
  const game = path.join(root, 'Games', 'My game');
  fs.cpSync(assets, game, {recursive: true});
  const ini = path.join(game, 'SAMPFUNCS', 'Velomark', 'Velomark.ini');
  let text = fs.readFileSync(ini, 'utf8').replace(/\r\n/g, '\n');
  text = text.replace('[Money]\n', '[Money]\n; my own note\nfMyOwnKey=7\n');
  text = text.replace(/\n/g, '\r\n');
  fs.writeFileSync(ini, text);
  return {root, game, ini, original: text};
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

// The status line's text and whether "unsaved changes" shows.
async function status(page) {
  return {text: await page.locator('#status').textContent(),
          unsaved: await page.locator('#unsaved').isVisible()};
}

const selected = (page) => page.locator('#widget-list button[aria-selected=true]')
  .getAttribute('data-widget');

function centre(box) { return {x: box.x + box.width / 2, y: box.y + box.height / 2}; }

// Drags by (dx, dy) page pixels from a point, in steps; with Alt held when free is set.
async function drag(page, from, dx, dy, free) {
  if (free) await page.keyboard.down('Alt');
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx / 2, from.y + dy / 2, {steps: 6});
  await page.mouse.move(from.x + dx, from.y + dy, {steps: 6});
  const guides = await page.locator('.guide').count();
  await page.mouse.up();
  if (free) await page.keyboard.up('Alt');
  await settled(page);
  return guides;
}

// The page's words and controls: the players' label, the key in small type, the unit.
async function checkWords(page) {
  const row = (id) => page.locator('.setting:has(#' + id + ')');
  assert.match(await row('setting-RadarBar-fX').locator('label').textContent(), /^Left edge\s*fX$/);
  assert.match(await row('setting-RadarBar-fX').locator('.unit').textContent(),
               /canvas units of 640 × 448/);
  assert.match(await row('setting-Money-fLetterWidth').locator('label').textContent(),
               /^Letter width/);
  assert.match(await row('setting-Money-fLetterOffset').locator('.unit').textContent(),
               /fraction of a letter/);
  assert.match(await row('setting-Radar-fX').locator('.unit').textContent(), /game’s own/);
  const colour = row('setting-Star-iFullColor');
  assert.match(await colour.locator('.unit').textContent(), /0–255/);
  assert.equal(await colour.locator('input[type=range]').count(), 1, 'no alpha beside the picker');
  // The notes are the program's, not lines of the file's comments.
  assert.doesNotMatch(await page.locator('#settings').textContent(), /How to read this file/);
  // The game's radar is outlined where [Radar] puts it.
  assert.equal(await page.locator('#radar-outline').isVisible(), true);
}

// No label on the stage, the corner handle on the selected widget only and outside its box.
async function checkNothingCoversTheHud(page) {
  assert.equal(await page.locator('#boxes .name').count(), 0);
  await page.locator('#widget-list button[data-widget="Star"]').click();
  assert.equal(await page.locator('.box .handle').count(), 1);
  const star = await page.locator('.box[data-widget="Star"]').boundingBox();
  const handle = await page.locator('.box[data-widget="Star"] .handle').boundingBox();
  assert.ok(handle.x >= star.x + star.width || handle.y >= star.y + star.height,
            'the handle lies on the widget');
}

// With the ammo moved onto the money, a click in the overlap picks the smaller widget and a
// click again the other.
async function checkPickInOverlap(page) {
  await page.locator('#setting-Ammo-fY').fill('30.0');
  await settled(page);
  const [money, ammo] = await page.evaluate(
    () => ['Money', 'Ammo'].map((name) => editorPage.widgets().find((w) => w.name === name)));
  const overlap = {x0: Math.max(money.x0, ammo.x0), x1: Math.min(money.x1, ammo.x1),
                   y0: Math.max(money.y0, ammo.y0), y1: Math.min(money.y1, ammo.y1)};
  assert.ok(overlap.x0 < overlap.x1 && overlap.y0 < overlap.y1, 'no overlap to click in');
  const area = (w) => (w.x1 - w.x0) * (w.y1 - w.y0);
  const [smaller, larger] = area(ammo) < area(money) ? ['Ammo', 'Money'] : ['Money', 'Ammo'];
  const screen = await page.locator('#screen-area').boundingBox();
  const s = screen.width / SCREEN[0];
  // At the overlap's middle.
  const point = {x: screen.x + s * (overlap.x0 + overlap.x1) / 2,
                 y: screen.y + s * (overlap.y0 + overlap.y1) / 2};
  await page.locator('#widget-list button[data-widget="Crosshair"]').click();
  await page.mouse.click(point.x, point.y);
  assert.equal(await selected(page), smaller);
  await page.mouse.click(point.x, point.y);
  assert.equal(await selected(page), larger);
  await page.mouse.click(point.x, point.y);
  assert.equal(await selected(page), smaller);
  await page.screenshot({path: path.join(out, 'editor-overlap.png')});
}

// Nudging keeps the file's style of number; undo and redo walk the edits, by key and button.
async function checkNudgeUndoRedo(page) {
  const fX = page.locator('#setting-Crosshair-fX');
  assert.equal(await fX.inputValue(), '320.0');
  await page.locator('#widget-list button[data-widget="Crosshair"]').click();
  await page.locator('#widget-list button[data-widget="Crosshair"]').press('ArrowRight');
  await page.locator('.box[data-widget="Crosshair"]').focus();
  await page.keyboard.press('ArrowRight');
  await settled(page);
  assert.equal(await fX.inputValue(), '322.0');
  assert.deepEqual(await status(page), {text: '', unsaved: true});
  await page.keyboard.press('Control+z');
  assert.equal(await fX.inputValue(), '321.0');
  await page.keyboard.press('Control+z');
  assert.equal(await fX.inputValue(), '320.0');
  await page.keyboard.press('Control+y');
  assert.equal(await fX.inputValue(), '321.0');
  await page.locator('#redo').click();
  assert.equal(await fX.inputValue(), '322.0');
  assert.equal(await page.locator('#redo').isDisabled(), true);
  await page.locator('#undo').click();
  await page.locator('#undo').click();
  assert.equal(await fX.inputValue(), '320.0');
  await settled(page);
}

// A drag that ends near the screen's middle snaps onto it and shows a guide; with Alt held it
// lands where the pointer left it.
async function checkSnap(page) {
  const fX = page.locator('#setting-Crosshair-fX');
  const box = () => page.locator('.box[data-widget="Crosshair"]').boundingBox();
  assert.equal(await drag(page, centre(await box()), 60, 0, true), 0, 'a guide while Alt held');
  const away = Number(await fX.inputValue());
  assert.ok(away > 330, 'moved to ' + away);
  // The drawn crosshair's middle, in screen pixels, against the screen's.
  const offCentre = () => page.evaluate((width) => {
    const w = editorPage.widgets().find((widget) => widget.name === 'Crosshair');
    return Math.abs((w.x0 + w.x1) / 2 - width / 2);
  }, SCREEN[0]);
  const guides = await drag(page, centre(await box()), -57, 0, false);
  assert.ok(await offCentre() <= 1, 'did not snap to the middle: ' + await offCentre());
  assert.ok(guides > 0, 'no guide line while snapping');
  await drag(page, centre(await box()), 60, 0, true);
  await drag(page, centre(await box()), -57, 0, true);
  assert.ok(await offCentre() > 2, 'snapped although Alt was held');
  await page.locator('#setting-Crosshair-fX').fill('320.0');
  await settled(page);
}

// Frames come over the frames' stream; while it is closed, by request, and it opens again.
async function checkFrameStream(page) {
  await page.waitForFunction(() => editorPage.frameStream.open());
  const byRequest = [];
  const noteRequest = (request) => {
    if (/\/api\/preview$/.test(request.url())) byRequest.push(request.url());
  };
  page.on('request', noteRequest);
  const offset = page.locator('#setting-Star-fOffset');
  const before = await page.evaluate(() => editorPage.frame().number);
  await offset.fill('2.5');
  await settled(page);
  assert.equal(byRequest.length, 0, 'a frame was asked for by request while the stream was open');
  assert.ok(await page.evaluate(() => editorPage.frame().number) > before, 'no frame came over the stream');
  await page.evaluate(() => editorPage.frameStream.close());
  await page.waitForFunction(() => !editorPage.frameStream.open());
  const closed = await page.evaluate(() => editorPage.frame().number);
  await offset.fill('3.5');
  await settled(page);
  assert.equal(byRequest.length, 1, 'the frame was not asked for by request');
  assert.ok(await page.evaluate(() => editorPage.frame().number) > closed, 'no frame while the stream was closed');
  await page.waitForFunction(() => editorPage.frameStream.open());
  page.off('request', noteRequest);
  await page.locator('#undo').click();
  await settled(page);
}

// The number of pixels of a colour the page's frame shows inside a widget's box.
function pixelsOfColour(page, widget, rgba) {
  return page.evaluate(([name, colour]) => {
    const box = editorPage.widgets().find((w) => w.name === name);
    const canvas = document.querySelector('#frame');
    const frame = editorPage.frame();
    const [mx, my] = frame.margin;
    const kx = canvas.width / (frame.width + 2 * mx);
    const ky = canvas.height / (frame.height + 2 * my);
    const x = Math.floor((box.x0 + mx) * kx);
    const y = Math.floor((box.y0 + my) * ky);
    const data = canvas.getContext('2d').getImageData(
      x, y, Math.max(1, Math.ceil((box.x1 + mx) * kx) - x),
      Math.max(1, Math.ceil((box.y1 + my) * ky) - y)).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (colour.every((c, k) => data[i + k] === c)) ++count;
    }
    return count;
  }, [widget, rgba]);
}

// The first preview is asked for before the game state's fields are built (from the editor's
// list of them, which comes with the settings): it plays the state the fields then hold. The
// body a preview sends now is read from the page, not caught on its way: it may go by request or
// over the frames' stream, whichever is open at the time.
async function checkFirstGame(page, first) {
  assert.ok(Object.keys(first.game).length >= 10, JSON.stringify(first));
  const fromFields = await page.evaluate(() => editorPage.previewBody());
  assert.deepEqual({game: fromFields.game, moneyChange: fromFields.moneyChange},
                   {game: first.game, moneyChange: first.moneyChange});
}

// The preview's twelve states, one click each: the game state follows.
async function checkPresets(page) {
  const presets = page.locator('#presets button');
  assert.equal(await presets.count(), 12);
  await presets.filter({hasText: 'reloading'}).click();
  await settled(page);
  assert.equal(await page.locator('#reloading').isChecked(), true);
  await presets.filter({hasText: 'under water'}).click();
  await settled(page);
  assert.equal(await page.locator('[data-game="oxygenActive"]').isChecked(), true);
  assert.equal(await page.locator('#reloading').isChecked(), false);
  await presets.filter({hasText: 'wanted 6'}).click();
  await settled(page);
  assert.equal(await page.locator('[data-game="wanted"]').inputValue(), '6');
  assert.equal(await page.locator('[data-game="oxygenActive"]').isChecked(), false);
  assert.equal(await page.locator('.box[data-widget="Star"]').count(), 1);
  await presets.filter({hasText: 'money falling'}).click();
  await settled(page);
  assert.equal(await page.locator('#money-change').inputValue(), '-750');
  assert.equal(await page.locator('.box[data-widget="Crosshair"]').count(), 0, 'not aiming');
  await presets.filter({hasText: 'everything at once'}).click();
  await settled(page);
  assert.equal(await page.locator('.box').count(), 5);
  await page.screenshot({path: path.join(out, 'editor-presets.png')});
}

async function main() {
  fs.mkdirSync(out, {recursive: true});
  const {root, game, ini, original} = makeGame();
  const {editor, address} = await startEditor(sim, game);
  try {
    await withBrowser({width: 1600, height: 1000}, (context) =>
      drive(context, address, game, ini, original));
  } finally {
    await stopEditor(editor);
    fs.rmSync(root, {recursive: true, force: true});
  }
  console.log('editor browser test passed; screenshots in ' + out);
}

async function drive(context, address, game, ini, original) {
  {
    const page = context.pages()[0] || await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    // No failed request but the refused ones this test asks the editor for (a missing
    // /favicon.ico would show here).
    const refusedOnPurpose = (url) => /\/api\/(save|preview)$/.test(url || '');
    page.on('console', (message) => {
      if (message.type() === 'error' && !refusedOnPurpose(message.location().url)) {
        pageErrors.push(message.text());
      }
    });
    page.on('response', (response) => {
      if (response.status() >= 400 && !refusedOnPurpose(response.url())) {
        pageErrors.push(response.status() + ' ' + response.url());
      }
    });
    const firstPreview = page.waitForRequest((asked) => /\/api\/preview$/.test(asked.url()));
    await page.goto(address);
    await page.locator('.box[data-widget="RadarBar"]').waitFor();
    await page.locator('.box[data-widget="Money"]').waitFor();
    await settled(page);
    await checkFirstGame(page, (await firstPreview).postDataJSON());
    await page.screenshot({path: path.join(out, 'editor-loaded.png')});
    assert.deepEqual(await status(page), {text: '', unsaved: false});
    assert.equal(await page.locator('#file').textContent(), ini);

    await checkWords(page);
    await checkNothingCoversTheHud(page);
    await page.screenshot({path: path.join(out, 'editor-selected.png')});
    if (docs) fs.copyFileSync(path.join(out, 'editor-selected.png'), docs);
    await checkNudgeUndoRedo(page);
    await checkSnap(page);
    await checkPickInOverlap(page);
    await checkPresets(page);
    await checkFrameStream(page);

    // Revert says so, and the next edit makes the message stale.
    await page.locator('#revert').click();
    await settled(page);
    assert.match((await status(page)).text, /back to the file as loaded/);
    assert.equal((await status(page)).unsaved, false);
    await page.locator('#setting-Star-fOffset').fill('2.5');
    assert.deepEqual(await status(page), {text: '', unsaved: true});
    await page.locator('#undo').click();
    assert.equal((await status(page)).unsaved, false);
    await settled(page);
    // A preview the editor refuses says why until one is drawn again.
    await page.locator('#money-change').fill('2000000000');
    await settled(page);
    assert.match((await status(page)).text, /moneyChange must be/);
    await page.locator('#money-change').fill('300');
    await settled(page);
    assert.equal((await status(page)).text, '');

    // Drag the radar bar right and up; its fX and fY follow in canvas units.
    const fX = page.locator('#setting-RadarBar-fX');
    const fY = page.locator('#setting-RadarBar-fY');
    assert.equal(await fX.inputValue(), '40.0');
    assert.equal(await fY.inputValue(), '418.0');
    const stageWidth = (await page.locator('#screen-area').boundingBox()).width;
    const bar = await page.locator('.box[data-widget="RadarBar"]').boundingBox();
    const start = {x: bar.x + bar.width / 2, y: bar.y + bar.height / 2};
    await drag(page, start, 120, -60, true);
    const unitsPerPixel = SCREEN[0] / stageWidth;
    const movedX = Number(await fX.inputValue());
    const movedY = Number(await fY.inputValue());
    assert.ok(Math.abs(movedX - (40 + 120 * unitsPerPixel * 640 / SCREEN[0])) < 0.2, 'fX ' + movedX);
    assert.ok(Math.abs(movedY - (418 - 60 * unitsPerPixel * 448 / SCREEN[1])) < 0.2, 'fY ' + movedY);
    // The preview, drawn by the module, put the bar where the new fX says.
    const barBox = await page.evaluate(() => editorPage.widgets().find((w) => w.name === 'RadarBar'));
    assert.ok(Math.abs(barBox.x0 - Math.trunc(movedX * SCREEN[0] / 640)) <= 3,
              'the bar is drawn at ' + barBox.x0);

    // An arrow key nudges the focused widget by one canvas unit.
    await page.locator('.box[data-widget="RadarBar"]').focus();
    await page.keyboard.press('ArrowRight');
    await settled(page);
    const nudgedX = Number(await fX.inputValue());
    assert.ok(Math.abs(nudgedX - movedX - 1) < 0.01, 'nudged to ' + nudgedX);

    // Green health, in the fields and in the frame the page shows.
    const green = [0, 255, 0, 255];
    assert.equal(await pixelsOfColour(page, 'RadarBar', green), 0);
    await page.locator('#setting-RadarBar-iHealthColor').fill('#00ff00');
    await settled(page);
    const channel = (c) => page.locator(`[data-key="RadarBar.iHealthColor${c}"]`).inputValue();
    assert.deepEqual([await channel('R'), await channel('G'), await channel('B')], ['0', '255', '0']);
    assert.ok(await pixelsOfColour(page, 'RadarBar', green) > 0, 'no green health in the frame');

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
    assert.match(await problem.first().textContent(), /RadarBar\.fWidth: "abc" is not a number/);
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
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
