// A file dropped on the page, handled by what it holds, not by its name: a picture becomes the
// stage's backdrop (view.js), anything else is tried as a HUD pack exactly as one chosen
// (pack.js), and the editor says what it is not.
import {$} from './dom.js';
import {act} from './failures.js';
import {tryPack} from './pack.js';
import {setBackdrop} from './view.js';

// The pictures a browser shows, by their first bytes.
const PICTURES = [[0x89, 0x50, 0x4e, 0x47], [0xff, 0xd8, 0xff], [0x47, 0x49, 0x46, 0x38],
                  [0x42, 0x4d]];

async function isPicture(file) {
  const head = new Uint8Array(await file.slice(0, 12).arrayBuffer());
  const webp = String.fromCharCode(...head.subarray(0, 4)) === 'RIFF' &&
               String.fromCharCode(...head.subarray(8, 12)) === 'WEBP';
  return webp || PICTURES.some((magic) => magic.every((byte, i) => head[i] === byte));
}

async function take(file) {
  if (!file) return;
  if (await isPicture(file)) setBackdrop(URL.createObjectURL(file));
  else await tryPack(file);
}

export function wireDrop() {
  const stage = $('#stage');
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    stage.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) stage.classList.remove('dropping');
  });
  const dropped = act(take);
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('dropping');
    dropped(event.dataTransfer.files[0]);  // the files are gone once the event is over
  });
}
