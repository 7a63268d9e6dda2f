// The layout editor's check of the edited values. It is asked for apart from the preview, once
// the edits have settled for a moment: it reads every setting and plays the module once more, and
// a drag's frames should never wait behind it. An answer for values edited since is dropped; the
// newer values have their own check coming.
'use strict';

const CHECK_DELAY_MS = 150;

let checkTimer = null;
let checkInFlight = false;
let checkedValues = null;  // the values the shown check is of, as JSON

function valuesJson() { return JSON.stringify(state.values); }

// The check shown is of the values as loaded.
function takeCheck(answer) {
  checkedValues = valuesJson();
  showProblems(answer);
}

// (Re)starts the wait after an edit; nothing is asked for while the values are those checked.
function scheduleCheck() {
  if (checkTimer !== null) clearTimeout(checkTimer);
  checkTimer = setTimeout(runCheck, CHECK_DELAY_MS);
}

async function runCheck() {
  checkTimer = null;
  const values = valuesJson();
  if (values === checkedValues) return;
  // A preview under way goes first; so does a check already asked for.
  if (checkInFlight || !previewIdle()) {
    scheduleCheck();
    return;
  }
  checkInFlight = true;
  try {
    const answer = await api('/api/check', {values: state.values});
    if (valuesJson() !== values) return;
    if (answer.status !== 200) {
      setStatus(answer.error, true);
      return;
    }
    checkedValues = values;
    showProblems(answer);
    drawBoxes();
  } catch (error) {
    setStatus('the editor does not answer: ' + error, true);
  } finally {
    checkInFlight = false;
  }
}

function checkIdle() { return checkTimer === null && !checkInFlight; }

// Whether every preview and check asked for has been answered and shown.
function pageIdle() { return previewIdle() && checkIdle(); }
