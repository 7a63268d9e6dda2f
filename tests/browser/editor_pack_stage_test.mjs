// The editor's page with a HUD pack tried, as a player meets it: what the stage shows and what
// the panel edits are one thing, and every install, undo and refusal shows on the stage and in
// words a player reads once. Each point is a step of its own; every step runs, and the test
// fails naming each step that failed:
//   - the panel shows the pack's settings while the pack's layout is shown, and takes no edit;
//     with the player's HUD shown again it shows and edits the player's own;
//   - the look only installed while the whole pack is shown: the stage shows the installed HUD
//     at once, and the words say it was the look;
//   - an undo and the bundled HUD while a pack is shown: the stage shows what is installed now,
//     and the words count the files that changed;
//   - the two undos say which they undo;
//   - a refused pack takes the pack tried before off the stage, its box and buttons with it;
//   - a zip renamed .rar is tried whether chosen or dropped; a zip in a zip asks to unzip it;
//   - what a pack holds beside a HUD is "left out", not an error;
//   - a HUD shared without a name says no name in About.txt;
//   - with the editor gone, Reload and the pack buttons say so.
//
// Usage: node editor_pack_stage_test.mjs --sim velomark-sim --assets DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {openPage, option, settled, startEditor, withBrowser} from './harness.mjs';
import {differing, dropFile, frameOf, hudFiles, PLUGIN, readPack, writePack} from './packs.mjs';

const sim = option('--sim');
const assets = option('--assets');
const STEP_WAIT_MS = 8000;  // a step's wait for the page: long enough under load, short to fail

const statusOf = (page) => page.locator('#status').textContent();

// Waits for the status line to match, then for the page to settle; a status that never matches
// fails with the words the page shows instead.
async function waitForStatus(page, pattern) {
  try {
    await page.waitForFunction((source) => new RegExp(source).test(
        document.querySelector('#status').textContent), pattern.source, {timeout: STEP_WAIT_MS});
  } catch (error) {
    assert.fail('the status line says "' + await statusOf(page) + '", not ' + pattern);
  }
  await settled(page);
  return statusOf(page);
}

async function choose(page, file, pattern) {
  await page.setInputFiles('#pack-file', file);
  return waitForStatus(page, pattern);
}

async function showStage(page, which) {
  await page.check('input[name=pack-stage][value=' + which + ']');
  await settled(page);
}

// Each step's failure, by the step's name.
const failures = [];
async function step(name, body) {
  try {
    await body();
    console.log('ok    ' + name);
  } catch (error) {
    failures.push(name);
    console.log('FAIL  ' + name + '\n      ' + String(error.message || error).split('\n')[0]);
  }
}

function makeFolder(root) {
  const game = path.join(root, 'Games', 'My game');
  fs.cpSync(assets, game, {recursive: true});
  const plugin = path.join(game, PLUGIN);
  // The player's own star, which the bundled HUD puts back: one texture of theirs.
  fs.copyFileSync(path.join(plugin, 'characters', '8.png'), path.join(plugin, 'star', 'star.png'));
  return {game, plugin};
}

function makePacks(root, plugin) {
  const ini = fs.readFileSync(path.join(plugin, 'Velomark.ini'), 'latin1');
  const theirIni = Buffer.from(ini.replace(/^(\[Money\][\s\S]*?^fX\s*=\s*)[^\r\n]*/m, '$1150.0'),
                               'latin1');
  const theirGlyph = fs.readFileSync(path.join(plugin, 'characters', '8.png'));
  const packs = {
    both: path.join(root, 'their HUD.zip'),
    look: path.join(root, 'their look.zip'),
    lookRar: path.join(root, 'their look.rar'),
    refused: path.join(root, 'notes.zip'),
    nested: path.join(root, 'wrapped.zip'),
  };
  writePack(packs.both, {'Their HUD/Velomark.ini': theirIni,
                         'Their HUD/characters/0.png': theirGlyph,
                         'Their HUD/Read me.txt': Buffer.from('by them\r\n')});
  writePack(packs.look, {'characters/0.png': theirGlyph});
  fs.copyFileSync(packs.look, packs.lookRar);
  writePack(packs.refused, {'notes.txt': Buffer.from('no HUD here\r\n')});
  writePack(packs.nested, {'their HUD.zip': fs.readFileSync(packs.both)});
  return packs;
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-pack-stage-'));
  let editor = null;
  try {
    const {game, plugin} = makeFolder(root);
    const packs = makePacks(root, plugin);
    const before = hudFiles(game);
    const started = await startEditor(sim, game);
    editor = started.editor;
    await withBrowser({width: 1400, height: 1000}, async (context) => {
      const {page, errors} = await openPage(context, started.address);
      page.setDefaultTimeout(STEP_WAIT_MS);
      const ownFx = await page.inputValue('#setting-Money-fX');
      const installed = await frameOf(page);
      await choose(page, packs.look, /^trying their look/);
      const lookFrame = await frameOf(page);

      await step('the panel shows and edits what the stage shows', async () => {
        await choose(page, packs.both, /^trying their HUD/);
        assert.equal(await page.inputValue('#setting-Money-fX'), '150.0',
                     'the panel does not show the pack\'s Money fX while the pack is shown');
        assert.equal(await page.locator('#setting-Money-fX').isEditable(), false,
                     'the panel takes edits that the pack on the stage does not show');
        assert.equal(await page.locator('#save').isDisabled(), true,
                     'Save would write the player\'s settings while the pack\'s are shown');
        await showStage(page, 'installed');
        assert.equal(await page.inputValue('#setting-Money-fX'), ownFx,
                     'the panel does not show the player\'s own value with their HUD shown');
        assert.equal(await page.locator('#setting-Money-fX').isEditable(), true,
                     'the player\'s own HUD cannot be edited');
        assert.equal(await page.locator('#unsaved').isHidden(), true, 'showing marked an edit');
      });

      await step('the look installed shows on the stage and is called the look', async () => {
        await choose(page, packs.both, /^trying their HUD/);
        const packFrame = await frameOf(page);
        await page.click('.pack-install[data-part=look]');
        const words = await waitForStatus(page, /^installed/);
        assert.match(words, /the look of their HUD\.zip/, 'the words do not say it was the look');
        const shown = await frameOf(page);
        assert.notEqual(shown, packFrame, 'the stage still shows the pack, not what was installed');
        assert.equal(shown, lookFrame, 'the stage does not show the installed look');
      });

      await step('an undo shows on the stage, its files counted', async () => {
        await showStage(page, 'pack');
        await page.click('#pack-undo');
        const words = await waitForStatus(page, /^put back/);
        assert.deepEqual(differing(hudFiles(game), before), [], 'the undo left files changed');
        assert.equal(await frameOf(page), installed, 'the stage does not show the HUD put back');
        assert.match(words, /\b1 file\b/, 'the undo does not count the file it put back');
        assert.doesNotMatch(words, /\b0 files?\b/, 'the undo counts files it did not touch');
      });

      await step('the bundled HUD shows on the stage, the files that changed counted', async () => {
        await showStage(page, 'pack');
        await page.selectOption('#bundled-part', 'look');
        await page.click('#bundled');
        const words = await waitForStatus(page, /^installed the (look of the )?bundled HUD/);
        const changed = differing(hudFiles(game), before);
        assert.deepEqual(changed, [path.join(PLUGIN, 'star', 'star.png')]);
        assert.match(words, /\b1 file changed\b/, 'the words do not count the one file changed');
        assert.notEqual(await frameOf(page), installed, 'the stage does not show the bundled star');
        await page.click('#pack-undo');
        await waitForStatus(page, /^put back/);
      });

      await step('each undo says what it undoes', async () => {
        const undos = await page.locator('button', {hasText: /undo/i}).evaluateAll(
            (buttons) => buttons.map((b) => b.textContent.trim()));
        assert.equal(undos.length, 2, 'not two undo buttons: ' + undos.join(' | '));
        assert.equal(undos.filter((w) => /edit|change/i.test(w)).length, 1,
                     'no undo of edits says so: ' + undos.join(' | '));
        assert.equal(undos.filter((w) => /install/i.test(w)).length, 1,
                     'no undo of installs says so: ' + undos.join(' | '));
      });

      await step('a refused pack takes the tried one off the stage', async () => {
        await choose(page, packs.both, /^trying their HUD/);
        await page.setInputFiles('#pack-file', packs.refused);
        await page.waitForFunction(() => !/^reading/.test(
            document.querySelector('#status').textContent));
        await settled(page);
        assert.match(await statusOf(page), /notes\.zip/, 'the refusal does not name the file');
        assert.equal(await page.locator('.pack-install').count(), 0,
                     'the pack tried before can still be installed');
        assert.doesNotMatch(await page.locator('#pack').textContent(), /their HUD/,
                            'the pack box still shows the pack tried before');
        assert.equal(await frameOf(page), installed, 'the stage still shows the pack tried before');
        assert.equal(await page.evaluate(() => editorPage.previewBody().stage), 'installed');
      });

      await step('a zip named .rar is tried when chosen', async () => {
        await choose(page, packs.lookRar, /^trying their look\.rar/);
        assert.equal(await frameOf(page), lookFrame);
      });

      await step('a zip named .rar is tried when dropped', async () => {
        await choose(page, packs.both, /^trying their HUD/);
        await dropFile(page, packs.lookRar);
        await waitForStatus(page, /^trying their look\.rar/);
        assert.equal(await frameOf(page), lookFrame);
      });

      await step('a zip in a zip asks to unzip it first', async () => {
        await page.setInputFiles('#pack-file', packs.nested);
        await waitForStatus(page, /wrapped\.zip/);
        assert.match(await statusOf(page), /unzip/i, 'no hint to unzip the zip inside');
        assert.match(await statusOf(page), /their HUD\.zip/, 'the zip inside is not named');
      });

      await step('what is not part of a HUD is left out, not an error', async () => {
        await choose(page, packs.both, /^trying their HUD/);
        const check = await page.locator('#pack-check').textContent();
        assert.match(check, /left out: (.*\/)?Read me\.txt \(not part of a HUD\)/);
        assert.doesNotMatch(check, /not installed/);
      });

      await step('a HUD shared without a name has no name in About.txt', async () => {
        await page.fill('#share-name', '');
        const download = page.waitForEvent('download', {timeout: STEP_WAIT_MS});
        await page.click('#share');
        const file = await (await download).path();
        const about = readPack(fs.readFileSync(file))['About.txt'];
        assert.ok(about, 'the shared pack holds no About.txt');
        assert.doesNotMatch(about, /Name: My game/, 'About.txt names the HUD after the folder');
        assert.match(about, /^(?!.*Name:)|Name: \(no name\)/s);
      });

      assert.deepEqual(errors, [], 'the page threw');

      // Last: the editor stops under the page.
      await new Promise((resolve) => {
        editor.on('exit', resolve);
        editor.kill('SIGTERM');
      });
      editor = null;
      for (const [name, action] of [
        ['Reload', () => page.click('#reload')],
        ['Stop trying', () => page.click('#pack-close')],
        ['Back to the bundled HUD', () => page.click('#bundled')],
      ]) {
        await step(name + ' with the editor gone says it has stopped', async () => {
          await page.evaluate(() => { document.querySelector('#status').textContent = ''; });
          page.once('dialog', (dialog) => dialog.accept());
          await action();
          await waitForStatus(page, /the editor has stopped/);
        });
      }
      assert.deepEqual(errors, [], 'the page threw with the editor gone');
      await page.close();
    });
    assert.deepEqual(failures, [], 'steps failed: ' + failures.join('; '));
    console.log('editor pack stage browser test passed');
  } finally {
    if (editor) editor.kill('SIGKILL');
    fs.rmSync(root, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
