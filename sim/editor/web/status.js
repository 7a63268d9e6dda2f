// The header's status, written here alone: the message line with whatever it offers (a download,
// a choice), "unsaved changes", and which of the header's actions can be taken.
import {$, make} from './dom.js';
import * as state from './state.js';

let downloadUrl = null;  // the download the line offers, given back once the line changes

// The message line: words, marked bad or not, and the elements it offers after them.
export function setStatus(text, bad, offers = []) {
  const status = $('#status');
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = null;
  status.textContent = text || '';
  status.classList.toggle('bad', Boolean(bad));
  for (const offer of offers) {
    if (offer.id === 'download') downloadUrl = offer.href;
    status.append(' ', offer);
  }
}

// A download the line offers (id "download"): a Blob, with its name and the words of the link.
export function downloadLink(blob, name, words) {
  return make('a', {id: 'download', href: URL.createObjectURL(blob), download: name,
                    textContent: words + ' ' + name});
}

// "1 change", "3 changes".
export const counted = (count, noun) => count + ' ' + noun + (count === 1 ? '' : 's');

export const statusText = () => $('#status').textContent;

// Saving and reverting, too, are of the player's own settings: not while a pack's are shown.
export function showEditState() {
  const packs = state.showsPackSettings();
  $('#unsaved').hidden = !state.hasUnsavedChanges();
  $('#undo').disabled = !state.canUndo();
  $('#redo').disabled = !state.canRedo();
  $('#save').disabled = packs;
  $('#revert').disabled = packs;
}
