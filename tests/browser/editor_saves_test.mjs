// Saves in a real browser that nothing a player made is lost on the way to the file:
//   - two pages of one editor: the second's save meets the first's change on disk, is refused
//     with what changed, and puts its own edits on top of the file as it is now;
//   - a text editor's change between a page's load and its save: taken with the page's edits on
//     top, or overwritten after a confirmation that names what it loses (kept as the backup);
//   - the editor stopped mid-edit: the page says so in the player's words, stops asking, offers
//     the edited file it makes itself, asks before it is left; a new editor on the folder is the
//     same site, its page offers the kept edits back and says what changed on disk since;
//   - the editor away a while within one run: once it answers, the latest values are drawn.
//
// Usage: node editor_saves_test.mjs --sim velomark-sim --assets DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {openPage, option, settled, startEditor, stopEditor, withBrowser} from './harness.mjs';

const sim = option('--sim');
const assets = option('--assets');

function makeGame(root, name) {
  const game = path.join(root, name);
  fs.cpSync(assets, game, {recursive: true});
  // As a Windows editor leaves it.
  const ini = path.join(game, 'SAMPFUNCS', 'Velomark', 'Velomark.ini');
  fs.writeFileSync(ini, fs.readFileSync(ini, 'latin1').replace(/\r?\n/g, '\r\n'), 'latin1');
  return {game, ini};
}

// The value of section's key in a settings text, read independently of the editor.
function valueIn(text, section, key) {
  let inSection = false;
  for (const line of text.split(/\r\n|\r|\n/)) {
    const header = /^\s*\[(.*)\]\s*$/.exec(line);
    if (header) {
      if (inSection) break;
      inSection = header[1].trim().toLowerCase() === section.toLowerCase();
      continue;
    }
    const pair = /^\s*([^=]*?)\s*=\s*(.*?)\s*$/.exec(line);
    if (inSection && pair && pair[1].toLowerCase() === key.toLowerCase()) return pair[2];
  }
  return undefined;
}

// A text editor's change: the value set where it stands.
function setByHand(text, section, key, value) {
  const lines = text.split('\r\n');
  let inSection = false;
  for (let i = 0; i < lines.length; ++i) {
    if (/^\[/.test(lines[i])) inSection = lines[i] === '[' + section + ']';
    else if (inSection && lines[i].startsWith(key + '=')) lines[i] = key + '=' + value;
  }
  return lines.join('\r\n');
}

// The same in the file, with a line of its own at the end.
function editByHand(ini, section, key, value, note) {
  fs.writeFileSync(ini, setByHand(fs.readFileSync(ini, 'latin1'), section, key, value) + note,
                   'latin1');
}

const statusOf = (page) => page.locator('#status').textContent();

async function waitForStatus(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(
      document.querySelector('#status').textContent), pattern.source);
  return statusOf(page);
}

async function edit(page, section, key, value) {
  await page.locator('#setting-' + section + '-' + key).fill(value);
}

async function saveAndWait(page) {
  await page.locator('#save').click();
  return waitForStatus(page, /^saved |changed on disk|not saved/);
}

async function twoPagesAndATextEditor(context, root) {
  const {game, ini} = makeGame(root, 'Two pages');
  const original = fs.readFileSync(ini, 'latin1');
  const {editor, address} = await startEditor(sim, game);
  const a = await openPage(context, address);
  const b = await openPage(context, address);

  // Tab A moves the stars and saves; tab B, opened before, moves the ammo and saves.
  await edit(a.page, 'Star', 'fX', '333');
  await settled(a.page);
  assert.match(await saveAndWait(a.page), /^saved /);
  await edit(b.page, 'Ammo', 'fX', '444');
  await settled(b.page);
  const refused = await saveAndWait(b.page);
  assert.match(refused, /^not saved: the file changed on disk since this page loaded it/);
  assert.match(refused, /Star\.fX \S+ → 333/);
  assert.equal(valueIn(fs.readFileSync(ini, 'latin1'), 'Star', 'fX'), '333',
               'the refused save wrote the file');
  await b.page.locator('#on-top').click();
  assert.match(await waitForStatus(b.page, /your \d+ changes? on top/), /with your 1 change on top/);
  assert.equal(await b.page.locator('#setting-Star-fX').inputValue(), '333');
  assert.equal(await b.page.locator('#setting-Ammo-fX').inputValue(), '444');
  await settled(b.page);
  assert.match(await saveAndWait(b.page), /^saved /);
  let saved = fs.readFileSync(ini, 'latin1');
  assert.equal(valueIn(saved, 'Star', 'fX'), '333');
  assert.equal(valueIn(saved, 'Ammo', 'fX'), '444');

  // A text editor moves the stars while tab B moves the money, which B then also moves the
  // stars: the file as it is now with B's edits on top keeps the hand-written line, and B's
  // stars, which it says.
  await edit(b.page, 'Money', 'fX', '123');
  await edit(b.page, 'Star', 'fY', '99');
  await settled(b.page);
  editByHand(ini, 'Star', 'fY', '77', '; my own note\r\n');
  const byHand = await saveAndWait(b.page);
  assert.match(byHand, /Star\.fY \S+ → 77/);
  await b.page.locator('#on-top').click();
  assert.match(await waitForStatus(b.page, /your \d+ changes? on top/),
               /where the file changed a key you changed too, yours was kept: Star\.fY \(on disk: 77\)/);
  await settled(b.page);
  assert.match(await saveAndWait(b.page), /^saved /);
  saved = fs.readFileSync(ini, 'latin1');
  assert.equal(valueIn(saved, 'Money', 'fX'), '123');
  assert.equal(valueIn(saved, 'Star', 'fY'), '99');
  assert.ok(saved.endsWith('; my own note\r\n'), 'the hand-written line was lost');

  // Changed by hand again; this time B overwrites, after a confirmation naming what is lost.
  await edit(b.page, 'Crosshair', 'fX', '300');
  await settled(b.page);
  editByHand(ini, 'RadarBar', 'fX', '55', '');
  const theirs = fs.readFileSync(ini, 'latin1');
  await saveAndWait(b.page);
  let confirmation = '';
  b.page.once('dialog', (dialog) => {
    confirmation = dialog.message();
    dialog.accept();
  });
  await b.page.locator('#overwrite').click();
  await waitForStatus(b.page, /^saved /);
  assert.match(confirmation, /RadarBar\.fX: 55 \(this page: \S+\)/);
  saved = fs.readFileSync(ini, 'latin1');
  assert.equal(valueIn(saved, 'Crosshair', 'fX'), '300');
  assert.equal(valueIn(saved, 'RadarBar', 'fX'), valueIn(original, 'RadarBar', 'fX'));
  assert.equal(fs.readFileSync(ini + '.bak', 'latin1'), theirs, 'the overwritten file is not the backup');

  assert.deepEqual([...a.errors, ...b.errors], []);
  await a.page.close();
  await b.page.close();
  await stopEditor(editor);
}

async function editorStopsMidEdit(context, root) {
  const {game, ini} = makeGame(root, 'Stopped editor');
  const first = await startEditor(sim, game, {ownPort: true});
  const c = await openPage(context, first.address);
  await edit(c.page, 'Crosshair', 'fX', '300');
  await settled(c.page);
  await stopEditor(first.editor);

  await edit(c.page, 'Crosshair', 'fY', '200');
  await edit(c.page, 'Star', 'fY', '150');
  assert.match(await waitForStatus(c.page, /stopped/),
               /^the editor has stopped; your 3 changes are kept in this page/);
  // No more asking every moment: at most the odd look whether the editor answers.
  const asked = [];
  c.page.on('request', (request) => asked.push(request.url()));
  await c.page.waitForTimeout(1500);
  assert.ok(asked.filter((url) => /\/api\/(preview|check)/.test(url)).length === 0,
            'the page still asks for previews or checks: ' + asked.join(', '));
  assert.ok(asked.length <= 1, 'the page polls: ' + asked.join(', '));
  const [download] = await Promise.all([c.page.waitForEvent('download'),
                                        c.page.locator('#download').click()]);
  assert.equal(download.suggestedFilename(), 'Velomark.ini');
  const downloaded = fs.readFileSync(await download.path(), 'latin1')
  assert.equal(valueIn(downloaded, 'Crosshair', 'fX'), '300');
  assert.equal(valueIn(downloaded, 'Crosshair', 'fY'), '200');
  assert.equal(valueIn(downloaded, 'Star', 'fY'), '150');

  // Leaving the page asks first.
  let asking = '';
  c.page.once('dialog', (dialog) => {
    asking = dialog.type();
    dialog.dismiss();
  });
  await c.page.close({runBeforeUnload: true});
  await c.page.waitForTimeout(300);
  assert.equal(asking, 'beforeunload');
  assert.ok(!c.page.isClosed(), 'the page closed without asking');

  // Meanwhile a text editor moves the money; then a new editor starts on the folder.
  editByHand(ini, 'Money', 'fY', '41', '');
  const second = await startEditor(sim, game, {ownPort: true});
  assert.equal(second.address, first.address, 'a new run of the folder is another site');
  const d = await openPage(context, second.address);
  const offer = await waitForStatus(d.page, /kept/);
  assert.match(offer, /an earlier page of this game folder kept 3 unsaved changes/);
  assert.match(offer, /changed on disk since: Money\.fY \S+ → 41/);
  await d.page.locator('#restore').click();
  await settled(d.page);
  assert.match(await saveAndWait(d.page), /^saved /);
  const saved = fs.readFileSync(ini, 'latin1');
  assert.equal(valueIn(saved, 'Crosshair', 'fX'), '300');
  assert.equal(valueIn(saved, 'Crosshair', 'fY'), '200');
  assert.equal(valueIn(saved, 'Star', 'fY'), '150');
  assert.equal(valueIn(saved, 'Money', 'fY'), '41');
  assert.equal(saved, setByHand(downloaded, 'Money', 'fY', '41'),
               'the page\'s own file differs from the editor\'s');

  // The old page is not let in by the new editor, and says where to go.
  assert.match(await waitForStatus(c.page, /new editor/),
               /^a new editor runs for this game folder; your 3 changes are kept/);
  assert.deepEqual([...c.errors, ...d.errors], []);
  await stopEditor(second.editor);
}

// The editor does not answer for a while within one run (its requests fail): the edits made
// meanwhile are not dropped, and once it answers the latest values are drawn.
async function editorAwhileAway(context, root) {
  const {game} = makeGame(root, 'Away a while');
  const {editor, address} = await startEditor(sim, game);
  const page = await context.newPage();
  let away = false;
  await page.route('**/api/**', (route) => (away ? route.abort() : route.continue()));
  await page.routeWebSocket('**/api/frames', (socket) => {
    if (away) socket.close();
    else socket.connectToServer();
  });
  await page.goto(address);
  await page.waitForSelector('#setting-Star-fX');
  await settled(page);
  const starAt = () => page.evaluate(() => editorPage.widgets().find((w) => w.name === 'Star')?.x0);
  const before = await starAt();

  away = true;
  await page.evaluate(() => editorPage.frameStream.close());
  await edit(page, 'Star', 'fX', '300');
  await edit(page, 'Star', 'fX', '100');
  assert.match(await waitForStatus(page, /stopped/), /^the editor has stopped; your 1 change is kept/);
  assert.equal(await starAt(), before, 'the last frame was not kept');
  away = false;
  await waitForStatus(page, /answers again/);
  await settled(page);
  const after = await starAt();
  assert.ok(after < before, 'the latest values were not drawn: the star box at ' + after);
  await page.close();
  await stopEditor(editor);
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-saves-'));
  try {
    await withBrowser({width: 1400, height: 900}, async (context) => {
      await twoPagesAndATextEditor(context, root);
      await editorStopsMidEdit(context, root);
      await editorAwhileAway(context, root);
    });
  } finally {
    fs.rmSync(root, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
