// Whether the editor answers. When a request finds no editor (it was stopped, or its window
// closed), the page says so in the player's words, keeps its edits and the last frame, offers the
// edited file it makes itself, and stops asking for previews and checks; it only looks, now and
// then, whether the editor answers again. If it does, the latest values are sent again. If an
// editor answers that no longer knows this page's token, it is a new run: its own page offers the
// kept edits back.
import {send} from './server.js';
import * as state from './state.js';
import {editedFile} from './edited_file.js';
import {counted, downloadLink, setStatus} from './status.js';

const LOOK_AGAIN_MS = 2000;

let stopped = false;
let replaced = false;  // a new run answers at this address
const resumeListeners = [];

export const editorStopped = () => stopped;

// Called with whatever must be sent again once the editor answers.
export function onResume(listener) { resumeListeners.push(listener); }

// A request found no editor.
export function editorLost() {
  if (!stopped) {
    stopped = true;
    setTimeout(lookAgain, LOOK_AGAIN_MS);
  }
  sayStopped();
}

function changesWords() {
  const count = state.edits().length;
  return 'your ' + counted(count, 'change') + (count === 1 ? ' is' : ' are');
}

// The words, brought up to date after each edit while the editor is away.
export function sayStopped() {
  if (!stopped) return;
  const words = replaced
    ? 'a new editor runs for this game folder; ' + changesWords() + ' kept in this page and ' +
      'in the browser: open the new editor\'s page to bring them back'
    : 'the editor has stopped; ' + changesWords() + ' kept in this page';
  const offers = state.hasUnsavedChanges()
    ? [downloadLink(editedFile(), state.file().name, 'Download the edited')] : [];
  setStatus(words, true, offers);
}

async function lookAgain() {
  let answer = null;
  try {
    answer = await send('/api/settings');
  } catch (error) {  // EditorLost
    setTimeout(lookAgain, LOOK_AGAIN_MS);
    return;
  }
  if (answer.status === 403) {
    // Another run, with another token: this page is not let in again.
    replaced = true;
    sayStopped();
    return;
  }
  stopped = false;
  setStatus('the editor answers again');
  for (const listener of resumeListeners) listener();
}
