// Unsaved edits kept in the browser's storage as they are made, so that neither a closed tab nor
// a stopped editor loses them. They are kept under the game folder (the editor serves one folder
// at the same address on every run, sim/editor/folder_port.h), one entry per page, and a page of
// a later run offers the latest entry another page left.
import * as state from './state.js';

const PREFIX = 'velomark-kept:';
// A drag edits many times a second; what is kept follows a moment later.
const KEEP_DELAY_MS = 200;
const PAGE = Math.random().toString(36).slice(2) + Date.now().toString(36);

const keyOf = (folder, page) => PREFIX + JSON.stringify([folder, page]);

function storage() {
  try {
    return window.localStorage;
  } catch (error) {
    return null;  // storage switched off: nothing is kept
  }
}

let timer = null;

// Keeps the edits shortly, once for a burst of edits.
export function keepSoon() {
  if (timer === null) timer = setTimeout(keep, KEEP_DELAY_MS);
}

// Keeps this page's unsaved edits, or forgets them once there are none.
export function keep() {
  clearTimeout(timer);
  timer = null;
  const store = storage();
  const {folder} = state.file();
  if (!store || !folder) return;
  const key = keyOf(folder, PAGE);
  if (!state.hasUnsavedChanges()) {
    store.removeItem(key);
    return;
  }
  try {
    store.setItem(key, JSON.stringify({time: Date.now(), loaded: state.loadedValues(),
                                       values: state.values()}));
  } catch (error) {
    // Storage full: the page still holds the edits, and the download offers them.
  }
}

// Other pages' kept edits for the folder, the latest first: {key, time, loaded, values}.
export function keptByOthers(folder) {
  const store = storage();
  if (!store) return [];
  const found = [];
  for (let i = 0; i < store.length; ++i) {
    const key = store.key(i);
    if (!key.startsWith(PREFIX)) continue;
    let entry = null;
    try {
      const [entryFolder, page] = JSON.parse(key.slice(PREFIX.length));
      if (entryFolder !== folder || page === PAGE) continue;
      entry = JSON.parse(store.getItem(key));
    } catch (error) {
      continue;
    }
    if (entry && entry.values && entry.loaded) found.push({key, ...entry});
  }
  return found.sort((a, b) => b.time - a.time);
}

export function forget(entries) {
  const store = storage();
  for (const entry of entries) store?.removeItem(entry.key);
}

// An entry's edits: the values it changed from the file it had loaded, as [name, text] pairs.
export const editsOf = (entry) => state.changedValues(entry.values, entry.loaded);
