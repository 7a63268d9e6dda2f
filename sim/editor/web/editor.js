// The layout editor's page. The server draws every preview with the real plug-in from the
// values edited here; this page keeps the values and their history (state.js), sends the latest
// of them (preview.js) and shows what comes back: the frame and the widgets' boxes (stage.js),
// the settings with the check's problems (panel.js, check.js). This module loads and saves, wires
// the page's actions and starts it.
import {$, make} from './dom.js';
import {api} from './server.js';
import * as state from './state.js';
import {setStatus, showEditState} from './status.js';
import {buildPanel, onRadarChange, refreshPanel} from './panel.js';
import {askFrame, firstPreview, frameShown, frameStream, previewBody, previewGameFrom,
        schedulePreview} from './preview.js';
import {pageIdle, scheduleCheck, takeLoadedCheck} from './check.js';
import {drawBoxes, placeRadarOutline, wireStage} from './stage.js';
import {drawGameChoices, previewGame, wireGame} from './game.js';
import {layoutStage, wireView} from './view.js';

// ---- loading and saving

function takeSettings(answer) {
  state.takeLoaded(answer);
  $('#file').textContent = answer.file + (answer.existed ? '' : ' (new file)');
  buildPanel();
  drawGameChoices(schedulePreview);
  drawBoxes();
  showEditState();
  takeLoadedCheck(answer);
}

function takeLoad(answer, drawn) {
  if (answer.status !== 200) {
    setStatus(answer.error, true);
    return;
  }
  takeSettings(answer);
  if (!drawn) schedulePreview();
  setStatus(answer.message);
}

async function save() {
  let answer = await api('/api/save', {values: state.values(), acceptErrors: false});
  if (answer.status === 422) {
    const list = answer.problems.filter((p) => !p.warning).map((p) => p.text).join('\n');
    if (!window.confirm('The plug-in will not start with these settings:\n\n' + list +
                        '\n\nSave them anyway?')) {
      setStatus('not saved: ' + answer.error, true);
      return;
    }
    answer = await api('/api/save', {values: state.values(), acceptErrors: true});
  }
  if (answer.status !== 200) {
    setStatus(answer.error, true);
    if (answer.download) offerDownload(answer.download);
    return;
  }
  state.markSaved();
  refreshPanel(true);
  showEditState();
  setStatus(answer.message);
}

// A save the editor could not write: the edited file, exactly as it would have been saved, as a
// download, so that no edit is lost.
function offerDownload(download) {
  const bytes = Uint8Array.from(atob(download.base64), (c) => c.charCodeAt(0));
  const href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  $('#status').append(' ', make('a', {id: 'download', href, download: download.name,
                                      textContent: 'Download the edited ' + download.name}));
}

function wireActions() {
  $('#save').addEventListener('click', () => save().catch((e) => setStatus(String(e), true)));
  $('#undo').addEventListener('click', state.undo);
  $('#redo').addEventListener('click', state.redo);
  $('#revert').addEventListener('click', () => {
    if (!state.hasUnsavedChanges()) return;
    state.revert();
    setStatus('back to the file as loaded (Undo brings the changes back)');
  });
  $('#reload').addEventListener('click', async () => takeLoad(await api('/api/reload', {})));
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
  schedulePreview();
  scheduleCheck();
  refreshPanel();
  showEditState();
});
onRadarChange(placeRadarOutline);
previewGameFrom(previewGame);

// What the browser tests and the speed benchmark watch (tests/browser): nothing here changes
// the page.
window.editorPage = {
  idle: pageIdle,
  widgets: () => state.widgets(),
  frame: frameShown,
  frameStream,
  askFrame: () => askFrame(previewBody()),
};

wireView();
wireStage();
wireGame(schedulePreview);
wireActions();
layoutStage();
// The first preview is asked for with the settings, not after them: it draws the file as loaded.
// It is shown first, too: building the panel takes the page longer than the editor takes to draw.
schedulePreview();
api('/api/settings').then(async (answer) => {
  await firstPreview;
  takeLoad(answer, true);
}).catch((error) => setStatus('the editor does not answer: ' + error, true));
