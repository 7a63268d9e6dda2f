// The layout editor's page. The server draws every preview with the real plug-in from the
// values edited here; this page keeps the values and their history (state.js), sends the latest
// of them (preview.js) and shows what comes back: the frame and the widgets' boxes (stage.js),
// the settings with the check's problems (panel.js, check.js). This module loads and saves, wires
// the page's actions and starts it.
import {$} from './dom.js';
import {api} from './server.js';
import * as state from './state.js';
import {setStatus, showEditState} from './status.js';
import {act, failed, ok} from './failures.js';
import {buildPanel, onRadarChange, refreshPanel, showWhose} from './panel.js';
import {firstPreview, frameShown, previewBody, previewGameFrom,
        schedulePreview} from './preview.js';
import {askFrame, frameStream} from './frame_stream.js';
import {wireDrop} from './dropped.js';
import {pageIdle, scheduleCheck, takeLoadedCheck} from './check.js';
import {drawBoxes, placeRadarOutline, wireStage} from './stage.js';
import {drawGameChoices, previewGame, wireGame} from './game.js';
import {layoutStage, wireView} from './view.js';
import {onResume, sayStopped} from './connection.js';
import {keep, keepSoon} from './kept.js';
import {offerKeptEdits, save, takeLoadWith} from './saves.js';
import {takePack, wirePacks} from './pack.js';

// ---- loading and saving

function takeSettings(answer) {
  state.takeLoaded(answer);
  keep();
  $('#file').textContent = answer.file + (answer.existed ? '' : ' (new file)');
  buildPanel();
  drawGameChoices(schedulePreview);
  drawBoxes();
  showEditState();
  takeLoadedCheck(answer);
  takePack(answer.pack);
}

function takeLoad(answer, drawn) {
  takeSettings(ok(answer));
  if (!drawn) schedulePreview();
  setStatus(answer.message);
}
takeLoadWith(takeSettings);

function wireActions() {
  $('#save').addEventListener('click', act(save));
  // Leaving, or reloading, with unsaved edits asks first (they are kept in the browser too).
  window.addEventListener('pagehide', keep);
  window.addEventListener('beforeunload', (event) => {
    if (!state.hasUnsavedChanges()) return;
    event.preventDefault();
    event.returnValue = '';
  });
  $('#undo').addEventListener('click', state.undo);
  $('#redo').addEventListener('click', state.redo);
  $('#revert').addEventListener('click', () => {
    if (!state.hasUnsavedChanges()) return;
    state.revert();
    setStatus('back to the file as loaded (Undo brings the changes back)');
  });
  $('#reload').addEventListener('click', act(async () => takeLoad(await api('/api/reload', {}))));
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    // In a text field the field's own undo works on its text.
    const inField = event.target.matches &&
                    event.target.matches('input[type=text], input[type=number]');
    const action = key === 's' ? () => $('#save').click()
                 : inField ? null
                 : key === 'z' && !event.shiftKey ? state.undo
                 : key === 'y' || key === 'z' ? state.redo : null;
    if (!action) return;
    event.preventDefault();
    action();
  });
}

// Every edit: a new edit makes any earlier message stale; the preview is asked for first, and the
// panel brought up to date while the server draws. The check waits until the edits settle; the
// values as loaded come with theirs, and a new game state changes nothing it checks.
state.onEdit(() => {
  setStatus('');
  keepSoon();
  schedulePreview();
  scheduleCheck();
  refreshPanel();
  showEditState();
  sayStopped();
});
onResume(() => {
  schedulePreview();
  scheduleCheck();
});
onRadarChange(placeRadarOutline);
// What the stage shows changed (a pack tried, shown, installed, forgotten): the panel shows the
// same, and the stage is drawn again.
state.onShown(() => {
  showWhose();
  drawBoxes();
  showEditState();
  schedulePreview();
});
previewGameFrom(previewGame);

// What the browser tests and the speed benchmark watch (tests/browser): nothing here changes
// the page.
// Idle counts the settings' first load: the first preview's boxes are drawn before it arrives.
let firstLoadDone = false;
window.editorPage = {
  idle: () => firstLoadDone && pageIdle(),
  widgets: () => state.widgets(),
  frame: frameShown,
  frameStream,
  previewBody,
  askFrame: () => askFrame(previewBody()),
};

// The first preview is asked for before the settings, not after them: it draws the file as
// loaded. It is asked for before the page lays itself out, which the editor's drawing overlaps,
// and shown first: building the panel takes the page longer than the editor takes to draw. The
// settings are asked for once it is shown: the editor answers one request at a time, and their
// check takes it longer than the preview; asked for together, the settings could reach it first.
schedulePreview();
const loaded = firstPreview.then(() => api('/api/settings'));
wireView();
wireStage();
wireGame(schedulePreview);
wireActions();
wirePacks(takeSettings);
wireDrop();
layoutStage();
loaded.then((answer) => {
  takeLoad(answer, true);
  offerKeptEdits();
}).catch(failed)
  .finally(() => { firstLoadDone = true; });
