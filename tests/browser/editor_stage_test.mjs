// The layout editor's screen fields and stage in a real browser (the system's headless Chromium,
// through playwright-core): a screen size the fields cannot give is refused in words and the
// screen keeps its size; a widget dragged off the screen leaves the screen where it is and shows
// in the dimmed margin around it; selecting a widget brings its settings and warnings into view;
// a widget of letters or stars keeps their proportions when sized by its handle, unless Shift is
// held; the page shows the HUD on its stage as the editor served it, before any of its modules
// arrives, where the page's own first preview then shows it.
//
// Usage: node editor_stage_test.mjs --sim velomark-sim --assets DIR
import assert from 'node:assert/strict';
import {option, settled, withBrowser, withEditorOnCopy} from './harness.mjs';

const sim = option('--sim');
const assets = option('--assets');

const frameSize = (page) => page.evaluate(() => [editorPage.frame().width, editorPage.frame().height]);
const screenBox = (page) => page.locator('#screen-area').boundingBox();
const value = async (page, key) => Number(await page.locator(`[data-key="${key}"]`).inputValue());
const centre = (box) => ({x: box.x + box.width / 2, y: box.y + box.height / 2});

async function drag(page, from, dx, dy, keys = []) {
  for (const key of keys) await page.keyboard.down(key);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + dx / 2, from.y + dy / 2, {steps: 5});
  await page.mouse.move(from.x + dx, from.y + dy, {steps: 5});
  await page.mouse.up();
  for (const key of keys) await page.keyboard.up(key);
  await settled(page);
}

// Sides the screen cannot take: each is refused in words beside the fields, the field marked,
// and the screen and its preview keep the last good size. A good side then takes.
const BAD_SIDES = [
  {field: '#screen-width', text: ''},
  {field: '#screen-width', text: '0'},
  {field: '#screen-width', text: '-640'},
  {field: '#screen-width', text: '8193'},
  {field: '#screen-width', text: '1280.5'},
  {field: '#screen-height', text: ''},
  {field: '#screen-height', text: '0'},
  {field: '#screen-height', text: '100000'},
];

async function checkScreenFields(page) {
  const before = await screenBox(page);
  assert.deepEqual(await frameSize(page), [1920, 1080]);
  for (const bad of BAD_SIDES) {
    const field = page.locator(bad.field);
    await field.fill(bad.text);
    await field.dispatchEvent('change');
    await settled(page);
    const what = bad.field + ' "' + bad.text + '"';
    assert.match(await page.locator('#screen-problem').textContent(),
                 /whole pixels from 1 to 8192; the screen stays 1920 × 1080/, what);
    assert.equal(await page.locator('#screen-problem').isVisible(), true, what);
    assert.equal(await field.getAttribute('aria-invalid'), 'true', what);
    assert.deepEqual(await frameSize(page), [1920, 1080], what);
    assert.deepEqual(await screenBox(page), before, what + ': the stage changed');
    await page.locator('#screen-width').fill('1920');
    await page.locator('#screen-height').fill('1080');
  }
  await page.locator('#screen-width').fill('1280');
  await page.locator('#screen-height').fill('720');
  await page.locator('#screen-height').dispatchEvent('change');
  await settled(page);
  assert.deepEqual(await frameSize(page), [1280, 720]);
  assert.equal(await page.locator('#screen-problem').isVisible(), false);
  assert.equal(await page.locator('#screen-width').getAttribute('aria-invalid'), 'false');
  await page.selectOption('#screen-preset', '1920x1080');
  await settled(page);
  assert.deepEqual(await frameSize(page), [1920, 1080]);
}

// The number of pixels the frame's canvas holds drawn (not transparent) to the right of the
// screen, in the margin.
function drawnRightOfTheScreen(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#frame');
    const {width, margin} = editorPage.frame();
    const k = canvas.width / (width + 2 * margin[0]);
    const x = Math.ceil((width + margin[0]) * k) + 1;
    const data = canvas.getContext('2d').getImageData(x, 0, canvas.width - x, canvas.height).data;
    let count = 0;
    for (let i = 3; i < data.length; i += 4) count += data[i] > 0 ? 1 : 0;
    return count;
  });
}

// Dragged past the right and the bottom edge, further than the margin reaches, and focused there,
// a widget never moves the screen on the stage: the stage does not scroll, and the widget shows
// beyond the screen's edge, in the margin, under the dimmed layer.
async function checkOffScreenDrag(page) {
  const before = await screenBox(page);
  assert.equal(await drawnRightOfTheScreen(page), 0);
  // The crosshair wholly beyond the stage's edges, the radar bar halfway into the margin.
  for (const [widget, into] of [['Crosshair', 1.2], ['RadarBar', 0.5]]) {
    const box = await page.locator(`.box[data-widget="${widget}"]`).boundingBox();
    const screen = await screenBox(page);
    const stage = await page.locator('#stage').boundingBox();
    const beyond = (screenEnd, stageEnd, start) => screenEnd + into * (stageEnd - screenEnd) - start;
    const dx = beyond(screen.x + screen.width, stage.x + stage.width, box.x);
    const dy = beyond(screen.y + screen.height, stage.y + stage.height, box.y);
    await drag(page, centre(box), dx, dy, ['Alt']);
    await page.locator(`.box[data-widget="${widget}"]`).focus();
    const scrolled = await page.locator('#stage').evaluate((stage) => [stage.scrollLeft, stage.scrollTop]);
    assert.deepEqual(scrolled, [0, 0], widget + ': the stage scrolled');
    assert.deepEqual(await screenBox(page), before, widget + ': the screen moved on the stage');
    const moved = await page.locator(`.box[data-widget="${widget}"]`).boundingBox();
    assert.ok(moved.x + moved.width > screen.x + screen.width, widget + ' is not past the edge');
    assert.ok(moved.y + moved.height > screen.y + screen.height, widget + ' is not past the bottom');
  }
  assert.ok(await drawnRightOfTheScreen(page) > 0, 'nothing drawn in the margin');
  // The dimmed layer lies over the frame and around the screen.
  const edge = await page.locator('#screen-edge').evaluate((element) => ({
    shadow: getComputedStyle(element).boxShadow,
    aboveFrame: Boolean(document.querySelector('#frame').compareDocumentPosition(element) &
                        Node.DOCUMENT_POSITION_FOLLOWING),
  }));
  assert.match(edge.shadow, /rgba\(30, 30, 30, 0\.6\)/);
  assert.equal(edge.aboveFrame, true);
  assert.deepEqual(await page.locator('#screen-edge').boundingBox(), before);
  for (let i = 0; i < 2; ++i) await page.locator('#undo').click();
  await settled(page);
}

// Whether an element lies wholly within the settings panel's visible part.
function inPanelView(page, selector) {
  return page.evaluate((chosen) => {
    const panel = document.querySelector('#settings').getBoundingClientRect();
    const element = document.querySelector(chosen).getBoundingClientRect();
    return element.top >= panel.top && element.bottom <= panel.bottom;
  }, selector);
}

// Selected, from the list or on the stage, a widget's settings come into view, and its warning
// with them.
async function checkSelectionRevealsSettings(page) {
  await page.locator('#setting-RadarBar-fX').fill('600');  // the bar leaves the screen
  await settled(page);
  const warning = '.setting:has(#setting-RadarBar-fX) .problems li';
  assert.match(await page.locator(warning).first().textContent(), /RadarBar\.fX: /);
  const cases = [
    {widget: 'RadarBar', shown: ['fieldset[data-section="RadarBar"] legend', warning]},
    {widget: 'Star', shown: ['fieldset[data-section="Star"] legend']},
    {widget: 'Money', shown: ['fieldset[data-section="Money"] legend']},
  ];
  for (const {widget, shown} of cases) {
    for (const how of ['list', 'stage']) {
      await page.locator('#settings').evaluate((panel) => { panel.scrollTop = 0; });
      await page.locator('#widget-list button[data-widget="Crosshair"]').click();
      await page.locator('#settings').evaluate((panel) => { panel.scrollTop = 0; });
      if (how === 'list') {
        await page.locator(`#widget-list button[data-widget="${widget}"]`).click();
      } else {
        await page.locator(`.box[data-widget="${widget}"]`).click({force: true});
      }
      for (const selector of shown) {
        assert.ok(await inPanelView(page, selector),
                  widget + ' selected from the ' + how + ': ' + selector + ' is out of view');
      }
    }
  }
  await page.locator('#undo').click();
  await settled(page);
}

// Sized by its corner handle: letters and stars keep their proportions unless Shift is held;
// the radar bar, whose proportions are the player's, follows the pointer either way.
const SIZINGS = [
  {widget: 'Money', keys: ['fLetterWidth', 'fLetterHeight'], shift: false, keeps: true},
  {widget: 'Money', keys: ['fLetterWidth', 'fLetterHeight'], shift: true, keeps: false},
  {widget: 'Ammo', keys: ['fLetterWidth', 'fLetterHeight'], shift: false, keeps: true},
  {widget: 'Star', keys: ['fWidth', 'fHeight'], shift: false, keeps: true},
  {widget: 'Star', keys: ['fWidth', 'fHeight'], shift: true, keeps: false},
  {widget: 'RadarBar', keys: ['fWidth', 'fHeight'], shift: false, keeps: false},
];

async function checkHandleSizing(page) {
  for (const sizing of SIZINGS) {
    const what = sizing.widget + (sizing.shift ? ' with Shift' : '');
    const [width, height] = sizing.keys.map((key) => sizing.widget + '.' + key);
    const ratio = async () => await value(page, width) / await value(page, height);
    const before = {ratio: await ratio(), width: await value(page, width)};
    await page.locator(`#widget-list button[data-widget="${sizing.widget}"]`).click();
    const handle = await page.locator(`.box[data-widget="${sizing.widget}"] .handle`).boundingBox();
    await drag(page, centre(handle), 40, 0, sizing.shift ? ['Shift'] : []);
    assert.ok(await value(page, width) > before.width * 1.1, what + ': not made wider');
    const change = Math.abs(await ratio() / before.ratio - 1);
    if (sizing.keeps) assert.ok(change < 0.03, what + ': proportions changed by ' + change);
    else assert.ok(change > 0.1, what + ': proportions kept (' + change + ')');
    await page.locator('#undo').click();
    await settled(page);
  }
}

// The stage's pixels, as a PNG's bytes, taken without waiting for the page to finish loading.
async function stagePixels(page) {
  const box = await page.locator('#stage').boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const {data} = await cdp.send('Page.captureScreenshot',
                                {format: 'png', clip: {...box, scale: 1}, captureBeyondViewport: false});
  await cdp.detach();
  return data;
}

// Where each picture differs from the empty stage, in cells of 8 × 8 of its pixels: where the HUD
// lies, at a resolution the two ways of scaling the frame down to the stage agree on.
const CELL = 8;
async function hudCells(page, empty, ...pictures) {
  return page.evaluate(async ([cell, base, ...shots]) => {
    const pixels = async (base64) => {
      // The page's policy lets it load pictures of data, not fetch them.
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const stage = await pixels(base);
    const cells = [];
    for (const shot of shots) {
      const seen = await pixels(shot);
      const found = new Set();
      for (let i = 0; i < seen.data.length; i += 4) {
        if ([0, 1, 2].some((c) => Math.abs(seen.data[i + c] - stage.data[i + c]) > 24)) {
          const x = (i / 4) % seen.width;
          const y = Math.floor(i / 4 / seen.width);
          found.add(Math.floor(x / cell) + ',' + Math.floor(y / cell));
        }
      }
      cells.push([...found]);
    }
    return cells;
  }, [CELL, empty, ...pictures]);
}

// Opened with its modules held back, the page shows the first preview the editor drew while
// answering it; once they arrive the page's own preview takes its place, the same pixels in the
// same places.
async function checkFirstFrameWithPage(context, address) {
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(/\.js$/, async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(address, {waitUntil: 'commit'});
  await page.waitForFunction(() => {
    const images = [...document.querySelectorAll('#first-frame image')];
    return images.length > 0 && performance.getEntriesByType('paint').length > 0;
  });
  // Nothing but the page as served is on the stage: the widgets' boxes and the radar's outline,
  // which the page's modules place, are hidden from both pictures.
  const hideOverlays = () => page.evaluate(() => {
    for (const id of ['#boxes', '#guides', '#radar-outline']) {
      document.querySelector(id).style.visibility = 'hidden';
    }
  });
  await hideOverlays();
  assert.equal(await page.evaluate(() => document.querySelector('#frame').dataset.frame), undefined,
               'no module has run yet');
  const served = await stagePixels(page);
  const empty = await (async () => {
    await page.evaluate(() => { document.querySelector('#first-frame').style.display = 'none'; });
    const pixels = await stagePixels(page);
    await page.evaluate(() => { document.querySelector('#first-frame').style.display = ''; });
    return pixels;
  })();
  release();
  await page.waitForFunction(() => window.editorPage && editorPage.frame().number > 0);
  await settled(page);
  assert.equal(await page.locator('#first-frame').count(), 0, 'the page\'s own preview replaces it');
  await hideOverlays();
  const live = await stagePixels(page);
  const [servedCells, liveCells] = await hudCells(page, empty, served, live);
  assert.ok(servedCells.length > 20, 'the served page shows the HUD: ' + servedCells.length);
  const apart = servedCells.filter((at) => !liveCells.includes(at)).length +
                liveCells.filter((at) => !servedCells.includes(at)).length;
  assert.ok(apart <= 0.1 * servedCells.length,
            'the served frame shows what the page\'s own shows, where it shows it: ' +
            JSON.stringify({served: servedCells.length, live: liveCells.length, apart}));
  await page.close();
}

async function main() {
  await withEditorOnCopy(sim, assets, (address) =>
    withBrowser({width: 1600, height: 1000}, async (context) => {
      const page = context.pages()[0] || await context.newPage();
      const pageErrors = [];
      page.on('pageerror', (error) => pageErrors.push(String(error)));
      await checkFirstFrameWithPage(context, address);
      await page.goto(address);
      await page.locator('.box[data-widget="Money"]').waitFor();
      await settled(page);
      await checkScreenFields(page);
      await checkOffScreenDrag(page);
      await checkSelectionRevealsSettings(page);
      await checkHandleSizing(page);
      assert.deepEqual(pageErrors, []);
    }));
  console.log('editor stage test passed');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
