// What the browser tests of HUD packs share: packs written by Python's zipfile, a game folder's
// files compared name by name, the stage's frame as the page shows it, and a file dropped on the
// page as a browser hands it over.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const PLUGIN = path.join('SAMPFUNCS', 'Velomark');

// A zip of the named files ({name in the pack: bytes}), written by Python's zipfile.
export function writePack(file, files) {
  const script = 'import base64, json, sys, zipfile\n' +
                 'files = json.load(sys.stdin)\n' +
                 'with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:\n' +
                 '    for name, data in files.items(): z.writestr(name, base64.b64decode(data))\n';
  const input = JSON.stringify(Object.fromEntries(
      Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')])));
  execFileSync('python3', ['-c', script, file], {input});
}

// The files of a zip's bytes, {name: text}, read by Python's zipfile.
export function readPack(bytes) {
  const script = 'import io, json, sys, zipfile\n' +
                 'z = zipfile.ZipFile(io.BytesIO(sys.stdin.buffer.read()))\n' +
                 'print(json.dumps({n: z.read(n).decode("latin-1") for n in z.namelist()}))\n';
  return JSON.parse(execFileSync('python3', ['-c', script], {input: bytes}).toString());
}

// Every file of the folder with its bytes, by relative path, backups left out.
export function hudFiles(folder) {
  const files = {};
  for (const name of fs.readdirSync(folder, {recursive: true})) {
    const file = path.join(folder, name);
    if (name.includes('backups') || !fs.statSync(file).isFile()) continue;
    files[name] = fs.readFileSync(file).toString('base64');
  }
  return files;
}

// The names whose bytes differ between two hudFiles, so that a failure names files, not bytes.
export function differing(a, b) {
  return [...new Set([...Object.keys(a), ...Object.keys(b)])].filter((name) => a[name] !== b[name]);
}

export const frameOf = (page) => page.evaluate(() => document.querySelector('#frame').toDataURL());

// A file dropped on the stage as a browser hands it over, typed as the browser would guess from
// its name (nothing, for a name it does not know).
export async function dropFile(page, file, type = '') {
  const base64 = fs.readFileSync(file).toString('base64');
  await page.evaluate(([name, data, kind]) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name, {type: kind}));
    document.querySelector('#stage').dispatchEvent(
        new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, [path.basename(file), base64, type]);
}
