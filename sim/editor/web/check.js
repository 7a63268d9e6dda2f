// The check of the edited values. It is asked for apart from the preview, once the edits have
// settled for a moment: it reads every setting and plays the module once more, and a drag's
// frames should never wait behind it. An answer for values edited since is dropped; the newer
// values have their own check coming.
import {api} from './server.js';
import {editorStopped} from './connection.js';
import {failed, ok} from './failures.js';
import * as state from './state.js';
import {previewIdle} from './preview.js';
import {showProblems} from './panel.js';
import {drawBoxes} from './stage.js';

const CHECK_DELAY_MS = 150;

let timer = null;
let inFlight = false;
let checkedValues = null;  // the values the shown check is of, as JSON

const valuesJson = () => JSON.stringify(state.values());

// The check that came with the values as loaded.
export function takeLoadedCheck(answer) {
  checkedValues = valuesJson();
  state.takeCheck(answer);
  showProblems();
}

// (Re)starts the wait after an edit; nothing is asked for while the values are those checked.
export function scheduleCheck() {
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(runCheck, CHECK_DELAY_MS);
}

async function runCheck() {
  timer = null;
  const values = valuesJson();
  // Asked for again when the editor answers.
  if (values === checkedValues || editorStopped()) return;
  // A preview under way goes first; so does a check already asked for.
  if (inFlight || !previewIdle()) {
    scheduleCheck();
    return;
  }
  inFlight = true;
  try {
    const answer = await api('/api/check', {values: state.values(),
                                            revision: state.file().revision || undefined});
    if (valuesJson() !== values) return;
    ok(answer);
    checkedValues = values;
    state.takeCheck(answer);
    showProblems();
    drawBoxes();
  } catch (error) {
    failed(error);
  } finally {
    inFlight = false;
  }
}

// Whether every preview and check asked for has been answered and shown.
export function pageIdle() { return previewIdle() && timer === null && !inFlight; }
