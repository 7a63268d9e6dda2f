// The header's status: the message line, "unsaved changes", and whether Undo and Redo can.
import {$} from './dom.js';
import * as state from './state.js';

export function setStatus(text, bad) {
  const status = $('#status');
  status.textContent = text || '';
  status.classList.toggle('bad', Boolean(bad));
}

// "1 change", "3 changes".
export const counted = (count, noun) => count + ' ' + noun + (count === 1 ? '' : 's');

export const statusText = () => $('#status').textContent;

export function showEditState() {
  $('#unsaved').hidden = !state.hasUnsavedChanges();
  $('#undo').disabled = !state.canUndo();
  $('#redo').disabled = !state.canRedo();
}
