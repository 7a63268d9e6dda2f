// HUD packs in a real browser, as a player tries and installs one:
//   - a layout-only pack (chosen with the file chooser) is drawn with the player's textures, a
//     look-only one (dropped on the page) with the player's layout, a full one with both; each
//     drawn otherwise than the installed HUD, with the pack's check and what is not installed;
//     nothing written to the game folder while trying;
//   - the switch between the pack and the installed HUD draws each again;
//   - the look only installed, the install undone (byte for byte), and back to the bundled HUD.
// The packs are made here with Python's zipfile; screenshots go to --out.
//
// Usage: node editor_packs_test.mjs --sim velomark-sim --assets DIR --out DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {openPage, option, settled, startEditor, stopEditor, withBrowser} from './harness.mjs';
import {differing, dropFile, frameOf, hudFiles, PLUGIN, writePack} from './packs.mjs';

const sim = option('--sim');
const assets = option('--assets');
const out = option('--out');

async function waitForStatus(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(
      document.querySelector('#status').textContent), pattern.source);
  await settled(page);
  return page.locator('#status').textContent();
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-packs-'));
  try {
    fs.mkdirSync(out, {recursive: true});
    const game = path.join(root, 'Games', 'My game');
    fs.cpSync(assets, game, {recursive: true});
    const plugin = path.join(game, PLUGIN);
    // The player's own star, which the bundled HUD puts back.
    fs.copyFileSync(path.join(plugin, 'characters', '8.png'), path.join(plugin, 'star', 'star.png'));
    const ini = fs.readFileSync(path.join(plugin, 'Velomark.ini'), 'latin1');
    const otherIni = Buffer.from(ini.replace(/^(\[Money\][\s\S]*?^fX\s*=\s*)[^\r\n]*/m, '$1150.0'),
                                 'latin1');
    assert.notEqual(otherIni.toString('latin1'), ini, 'the layout pack changes nothing');
    const otherGlyph = fs.readFileSync(path.join(plugin, 'characters', '8.png'));
    const packs = {
      layout: path.join(root, 'their layout.zip'),
      look: path.join(root, 'their look.zip'),
      both: path.join(root, 'their HUD.zip'),
    };
    writePack(packs.layout, {'Velomark.ini': otherIni});
    writePack(packs.look, {'characters/0.png': otherGlyph});
    writePack(packs.both, {'Their HUD/Velomark.ini': otherIni,
                           'Their HUD/characters/0.png': otherGlyph,
                           'Their HUD/Read me.txt': Buffer.from('by them\r\n')});
    const before = hudFiles(game);

    const {editor, address} = await startEditor(sim, game);
    await withBrowser({width: 1400, height: 1000}, async (context) => {
      const {page, errors} = await openPage(context, address);
      const installed = await frameOf(page);

      const tried = {};
      for (const [kind, holds] of [['layout', /a layout only/], ['look', /a look only/],
                                   ['both', /a layout and a look/]]) {
        if (kind === 'look') await dropFile(page, packs.look);
        else await page.setInputFiles('#pack-file', packs[kind]);
        await waitForStatus(page, /^trying their/);
        assert.match(await page.locator('#pack').textContent(), holds, kind);
        assert.match(await page.locator('#pack-check').textContent(), /0 errors/, kind);
        tried[kind] = await frameOf(page);
        assert.notEqual(tried[kind], installed, kind + ': the pack is drawn as the installed HUD');
        await page.screenshot({path: path.join(out, 'editor-pack-' + kind + '.png')});
      }
      assert.notEqual(tried.layout, tried.look);
      assert.notEqual(tried.both, tried.layout, 'the full pack is drawn without its look');
      assert.match(await page.locator('#pack-check').textContent(), /left out: .*Read me\.txt/);
      assert.deepEqual(differing(hudFiles(game), before), [], 'trying packs changed the game folder');

      // The switch: the installed HUD, then the pack again.
      await page.check('input[name=pack-stage][value=installed]');
      await settled(page);
      assert.equal(await frameOf(page), installed, 'the switch does not show the installed HUD');
      await page.check('input[name=pack-stage][value=pack]');
      await settled(page);
      assert.equal(await frameOf(page), tried.both, 'the switch does not show the pack again');

      // The look only: the player's layout stays.
      await page.click('.pack-install[data-part=look]');
      const lookInstalled = await waitForStatus(page, /^installed the look of their HUD\.zip/);
      assert.match(lookInstalled, /kept in .*\.zip/);
      assert.deepEqual(fs.readFileSync(path.join(plugin, 'characters', '0.png')), otherGlyph);
      assert.equal(fs.readFileSync(path.join(plugin, 'Velomark.ini'), 'latin1'), ini);
      await page.check('input[name=pack-stage][value=installed]');
      await settled(page);
      assert.equal(await frameOf(page), tried.look, 'the installed look is not drawn');
      await page.screenshot({path: path.join(out, 'editor-pack-look-installed.png')});

      await page.click('#pack-undo');
      await waitForStatus(page, /^put back/);
      assert.deepEqual(differing(hudFiles(game), before), [],
                       'the undo did not put the HUD back byte for byte');
      assert.equal(await frameOf(page), installed, 'the old look is not drawn after the undo');

      await page.selectOption('#bundled-part', 'both');
      await page.click('#bundled');
      await waitForStatus(page, /^installed the bundled HUD/);
      assert.deepEqual(fs.readFileSync(path.join(plugin, 'star', 'star.png')),
                       fs.readFileSync(path.join(assets, PLUGIN, 'star', 'star.png')));
      await page.screenshot({path: path.join(out, 'editor-pack-bundled.png')});
      await page.click('#pack-undo');
      await waitForStatus(page, /^put back/);
      // The bundled settings were written over equal ones: their backup stays beside them.
      const undone = differing(hudFiles(game), before);
      assert.deepEqual(undone.filter((name) => !name.endsWith('.ini.bak')), [],
                       'the bundled HUD\'s install was not undone');
      assert.deepEqual(errors, [], 'the page threw');
      await page.close();
    });
    await stopEditor(editor);
    console.log('editor packs browser test passed; screenshots in ' + out);
  } finally {
    fs.rmSync(root, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
