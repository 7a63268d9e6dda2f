// How quickly a HUD pack dropped on the layout editor's page is shown, measured in the system's
// headless Chromium: from the drop of a full pack (its settings and all eighteen textures, zipped
// by Python's zipfile from the bundled HUD) to the pack's first frame on the stage, each time the
// pack tried afresh. Prints the figures; a benchmark, not a test (scripts/bench.sh runs it).
//
// Usage: node editor_pack_speed.mjs --sim velomark-sim --assets DIR
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {median, option, percentile, settled, withBrowser, withEditorOnCopy} from './harness.mjs';

const DROPS = 15;
const sim = option('--sim');
const assets = option('--assets');

// The bundled HUD as a pack, written by Python's zipfile.
function fullPack() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velomark-pack-speed-'));
  try {
    const pack = path.join(folder, 'full.zip');
    execFileSync('python3', ['-c', 'import pathlib, sys, zipfile\n' +
        'root = pathlib.Path(sys.argv[2])\n' +
        'with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:\n' +
        '    for f in sorted(root.rglob("*")):\n' +
        '        if f.is_file(): z.write(f, f.relative_to(root).as_posix())\n',
        pack, path.join(assets, 'SAMPFUNCS', 'Velomark')]);
    return fs.readFileSync(pack).toString('base64');
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// Drops the pack on the stage and resolves with the time until the next frame is shown.
function timeOneDrop(base64) {
  return new Promise((resolve) => {
    const frame = document.querySelector('#frame');
    const seen = frame.dataset.frame;
    const observer = new MutationObserver(() => {
      if (frame.dataset.frame !== seen && document.body.classList.contains('pack-shown')) {
        observer.disconnect();
        resolve(performance.now() - start);
      }
    });
    observer.observe(frame, {attributes: true});
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], 'full.zip', {type: 'application/zip'}));
    const start = performance.now();
    document.querySelector('#stage').dispatchEvent(
        new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  });
}

async function main() {
  const pack = fullPack();
  await withEditorOnCopy(sim, assets, (address) =>
    withBrowser({width: 1920, height: 1080}, async (context) => {
      const page = context.pages()[0] || await context.newPage();
      await page.goto(address);
      await page.waitForSelector('#pack-try');
      await settled(page);
      const times = [];
      for (let i = 0; i < DROPS; ++i) {
        times.push(await page.evaluate(timeOneDrop, pack));
        await settled(page);
        await page.click('#pack-close');
        await settled(page);
      }
      console.log('full pack dropped to its first frame'.padEnd(44) + ' median ' +
                  median(times).toFixed(1).padStart(6) + ' ms   p90 ' +
                  percentile(times, 0.9).toFixed(1).padStart(6) + ' ms   (' + times.length +
                  ' samples)');
    }));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
