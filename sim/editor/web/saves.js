// Saving, and the edits that must not be lost on the way. A save carries the revision of the file
// its values were edited from; when the file on disk is no longer that one (another page, another
// editor, a text editor wrote it), the editor refuses it and says what changed there, and the
// player chooses: the file as it is now with this page's edits put on top, or an overwrite that
// names what it loses. A page of a new run offers back the edits an earlier page kept.
import {make} from './dom.js';
import {api} from './server.js';
import * as state from './state.js';
import {act, ok} from './failures.js';
import {editsOf, forget, keep, keptByOthers} from './kept.js';
import {refreshPanel} from './panel.js';
import {counted, setStatus, showEditState} from './status.js';

let takeAnswer = () => {};

// How the page takes a fresh load (editor.js): the settings answer in, the panel rebuilt.
export function takeLoadWith(take) { takeAnswer = take; }

const shown = (text) => (text === null || text === undefined ? '(none)' : text);

function button(id, words, action) {
  return make('button', {type: 'button', id, textContent: words, onclick: act(action)});
}

async function saveRequest(extra) {
  return api('/api/save', {values: state.values(), revision: state.file().revision,
                           acceptErrors: false, ...extra});
}

// Its failures go on to the page's one path (failures.js).
export async function save(extra = {}) {
  let answer = await saveRequest(extra);
  if (answer.status === 422) {
    const list = answer.problems.filter((p) => !p.warning).map((p) => p.text).join('\n');
    if (!window.confirm('The plug-in will not start with these settings:\n\n' + list +
                        '\n\nSave them anyway?')) {
      setStatus('not saved: ' + answer.error, true);
      return;
    }
    answer = await saveRequest({...extra, acceptErrors: true});
  }
  if (answer.status === 409 && answer.changed) {
    offerWaysOn(answer);
    return;
  }
  ok(answer, '', 'Download the edited');
  state.markSaved(answer);
  keep();
  refreshPanel(true);
  showEditState();
  setStatus(answer.message);
}

// ---- a file changed on disk

function changeWords(change) {
  return change.key + ' ' + shown(change.was) + ' → ' + shown(change.now);
}

function offerWaysOn(refusal) {
  setStatus('not saved: the file changed on disk since this page loaded it (' +
            refusal.changed.map(changeWords).join(', ') + ').', true, [
    button('on-top', 'Take the file as it is now, with my changes on top',
           () => takeWithMyEditsOnTop(refusal)),
    button('overwrite', 'Overwrite it with this page\'s values', () => overwrite(refusal))]);
}

// The file as it is now, this page's edits set again over it; where the file changed a key the
// page changed too, the page's value stays, and the status says which.
async function takeWithMyEditsOnTop(refusal) {
  const mine = state.edits();
  takeAnswer(ok(await api('/api/reload', {})));
  if (mine.length > 0) state.setTexts(mine);
  const both = refusal.changed.filter((c) => mine.some(([key]) => key === c.key));
  setStatus('the file as it is now, with your ' + counted(mine.length, 'change') + ' on top' +
            (both.length === 0 ? '' : '; where the file changed a key you changed too, yours ' +
             'was kept: ' + both.map((c) => c.key + ' (on disk: ' + shown(c.now) + ')')
                 .join(', ')) + '. Save to write it.');
}

async function overwrite(refusal) {
  const lost = refusal.changed.filter((c) => c.now !== c.yours);
  if (lost.length > 0 &&
      !window.confirm('Overwriting loses these values on disk:\n\n' +
                      lost.map((c) => c.key + ': ' + shown(c.now) + ' (this page: ' +
                                      shown(c.yours) + ')').join('\n') +
                      '\n\nThe file on disk now is kept as the backup. Overwrite it?')) {
    setStatus('not saved: the file on disk was left as it is', true);
    return;
  }
  await save({overwrite: refusal.revision});
}

// ---- edits an earlier page kept

// Offers the latest edits another page kept for this folder, and says which of their keys changed
// on disk since that page loaded the file.
export function offerKeptEdits() {
  const entries = keptByOthers(state.file().folder);
  if (entries.length === 0) return;
  const latest = entries[0];
  const edits = editsOf(latest);
  if (edits.length === 0) {
    forget(entries);
    return;
  }
  const now = state.loadedValues();
  const changedSince = Object.keys({...latest.loaded, ...now})
      .filter((key) => (latest.loaded[key] ?? null) !== (now[key] ?? null))
      .map((key) => key + ' ' + shown(latest.loaded[key]) + ' → ' + shown(now[key]));
  setStatus('an earlier page of this game folder kept ' + counted(edits.length, 'unsaved change') +
            ' (' +
            new Date(latest.time).toLocaleString() + ')' +
            (changedSince.length === 0 ? '' : '; changed on disk since: ' +
             changedSince.join(', ')) + '.', false, [
    button('restore', 'Bring them back', async () => {
      forget(entries);
      state.setTexts(edits);
      setStatus(counted(edits.length, 'kept change') + ' brought back; Save to write them');
    }),
    button('discard-kept', 'Discard them', async () => {
      forget(entries);
      setStatus('the kept changes were discarded');
    })]);
}
