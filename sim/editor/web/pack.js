// HUD packs on the page, and the one owner of the pack tried: "Try a HUD pack…" (a file chooser,
// or a file dropped on the page, dropped.js) shows the pack on the stage, drawn by the plug-in
// over the same game state, with its check; a switch goes between the pack and the player's HUD.
// From there the pack is installed (both, its layout or its look), an install undone, the
// bundled HUD put back, or the HUD shared as a pack. After each of these the stage shows the HUD
// as installed now, and the words say what changed. The editor's answers are data (the pack's
// parts, its check, the entries left out, the files an install changed); the words are the
// page's. Every failure goes the page's one way (failures.js).
import {$, make} from './dom.js';
import {act, offeredDownload, ok} from './failures.js';
import {api} from './server.js';
import * as state from './state.js';
import {counted, setStatus} from './status.js';

let takeSettings = () => {};  // the page's own load of a settings answer (editor.js)

const PARTS = [['both', 'layout and look'], ['layout', 'the layout only'],
               ['look', 'the look only']];

// ---- the pack tried

// The pack the editor describes (none: null), on the stage given, or as it was shown before; a
// pack the page did not try itself (the editor opened with it) is shown.
export function takePack(pack, stage) {
  const before = state.triedPack();
  const shown = pack ? {...pack, name: pack.name || before?.name || 'a HUD pack'} : null;
  state.showPack(shown, stage || (before ? state.stage() : 'pack'));
}

// ---- the words of what changed

// "the look of their HUD.zip", "the bundled HUD".
function partOf(part, name) {
  return part === 'layout' ? 'the layout of ' + name : part === 'look' ? 'the look of ' + name
                                                                       : name;
}

function installWords(what, done) {
  const changed = done.changed.length === 0
    ? 'nothing changed, it was installed already'
    : counted(done.changed.length, 'file') + ' changed';
  const warnings = done.warnings > 0
    ? '; its layout has ' + counted(done.warnings, 'warning') : '';
  return 'installed ' + what + ': ' + changed + warnings + '; your HUD as it was is kept in ' +
         done.backup + ' (Undo last install puts it back)';
}

function undoWords(done) {
  const back = done.restored.length;
  const removed = done.removed.length;
  const removedWords = counted(removed, 'file') + ' the install had added';
  if (back > 0) {
    return 'put back ' + counted(back, 'file') + ' as before the install' +
           (removed > 0 ? ' and removed ' + removedWords : '');
  }
  return 'put back the HUD as before the install: ' +
         (removed > 0 ? 'removed ' + removedWords : 'no file had changed');
}

// An install, an undo or the bundled HUD: the settings come back read again, the page starts
// from them, and the stage shows the HUD as installed now.
async function changeHud(path, body, words) {
  if (state.hasUnsavedChanges() &&
      !window.confirm('This drops your ' + counted(state.edits().length, 'unsaved change') +
                      '. Go on?')) {
    return;
  }
  const answer = ok(await api(path, body));
  takeSettings(answer);
  takePack(answer.pack, 'installed');
  setStatus(words(answer.done));
}

const installTried = (part) => changeHud('/api/pack/install', {part},
    (done) => installWords(partOf(part, state.triedPack().name), done));

// ---- trying a pack

// Any file, chosen or dropped: the editor decides from its bytes whether it is a pack. A refused
// one takes the pack tried before off the stage.
export async function tryPack(file) {
  if (!file) return;
  setStatus('reading ' + file.name + '…');
  const answer = await api('/api/pack/try', file);
  if (answer.status !== 200) takePack(null);
  ok(answer, 'not tried: ' + file.name + ': ');
  takePack({...answer.pack, name: file.name}, 'pack');
  setStatus('trying ' + file.name + ': nothing is written until you install it');
}

async function showPart(part) {
  takePack(ok(await api('/api/pack/show', {part})).pack);
}

// ---- drawing

function problemList(pack) {
  const list = make('ul', {id: 'pack-problems', className: 'problems'});
  for (const problem of pack.check.problems) {
    list.append(make('li', {className: problem.warning ? 'warning' : 'error',
                            textContent: problem.text}));
  }
  for (const line of pack.undecodable) list.append(make('li', {className: 'error', textContent: line}));
  return list;
}

function drawPack() {
  const pack = state.triedPack();
  const box = $('#pack');
  box.hidden = !pack;
  document.body.classList.toggle('pack-shown', Boolean(pack) && state.stage() === 'pack');
  if (!pack) {
    box.replaceChildren();
    return;
  }
  const stageChoice = (value, words) => make('label', {},
      make('input', {type: 'radio', name: 'pack-stage', value, checked: state.stage() === value,
                     onchange: () => takePack(state.triedPack(), value)}), ' ' + words);
  const parts = PARTS.filter(([part]) => part === 'both' ? pack.layout && pack.look
                                         : part === 'layout' ? pack.layout : pack.look);
  const partChoice = make('select', {id: 'pack-part', onchange: act((e) => showPart(e.target.value))},
      ...parts.map(([part, words]) => make('option', {value: part, textContent: words,
                                                       selected: part === pack.part})));
  const holds = pack.layout && pack.look ? 'a layout and a look'
              : pack.layout ? 'a layout only (shown with your textures)'
              : 'a look only (shown with your layout)';
  const summary = counted(pack.check.errors, 'error') + ', ' +
                  counted(pack.check.warnings, 'warning') +
                  (pack.notInstalled.length
                    ? '; left out: ' + pack.notInstalled.join(', ') + ' (not part of a HUD)' : '');
  const install = (part, words) => make('button', {
    type: 'button', className: 'pack-install', dataset: {part}, textContent: words,
    disabled: !pack.installable, onclick: act(() => installTried(part))});
  box.replaceChildren(
      make('strong', {textContent: 'Trying ' + pack.name}), ' — it holds ' + holds,
      make('div', {className: 'pack-row'}, 'Show: ', stageChoice('pack', 'the pack'),
           stageChoice('installed', 'your HUD'), ' · Part shown: ', partChoice),
      make('div', {id: 'pack-check', className: 'pack-row'}, 'The pack\'s check: ' + summary),
      problemList(pack),
      make('div', {className: 'pack-row'},
           ...parts.map(([part, words]) => install(part, 'Install ' + words)),
           make('button', {type: 'button', id: 'pack-close', textContent: 'Stop trying',
                           onclick: act(async () => takePack(
                               ok(await api('/api/pack/forget', {})).pack))})));
}

// ---- the page's buttons

function drawButtons() {
  const chooser = make('input', {type: 'file', id: 'pack-file', hidden: true,
                                 onchange: act((e) => tryPack(e.target.files[0]).finally(() => {
                                   e.target.value = '';
                                 }))});
  const bundledPart = make('select', {id: 'bundled-part'},
      ...PARTS.map(([part, words]) => make('option', {value: part, textContent: words})));
  const shareName = make('input', {type: 'text', id: 'share-name', placeholder: 'name',
                                   attributes: {'aria-label': 'the HUD\'s name'}});
  const shareAuthor = make('input', {type: 'text', id: 'share-author', placeholder: 'author',
                                     attributes: {'aria-label': 'your name'}});
  const share = async () => {
    const answer = ok(await api('/api/pack/share', {name: shareName.value,
                                                    author: shareAuthor.value}));
    const link = offeredDownload(answer.download, 'Download', 'application/zip');
    setStatus('your HUD as a pack:', false, [link]);
    link.click();
  };
  $('#packs').replaceChildren(
      chooser,
      make('button', {type: 'button', id: 'pack-try', textContent: 'Try a HUD pack…',
                      title: 'Choose a pack (a .zip), or drop one on the page',
                      onclick: () => chooser.click()}),
      make('button', {type: 'button', id: 'pack-undo', textContent: 'Undo last install',
                      title: 'Put back the HUD as it was before the last install',
                      onclick: act(() => changeHud('/api/pack/undo', {}, undoWords))}),
      make('span', {className: 'pack-group'},
           make('button', {type: 'button', id: 'bundled', textContent: 'Back to the bundled HUD',
                           onclick: act(() => changeHud(
                               '/api/pack/bundled', {part: bundledPart.value},
                               (done) => installWords(partOf(bundledPart.value, 'the bundled HUD'),
                                                      done)))}),
           bundledPart),
      make('span', {className: 'pack-group'}, shareName, shareAuthor,
           make('button', {type: 'button', id: 'share', textContent: 'Share this HUD…',
                           onclick: act(share)})));
}

// take: the page's load of a settings answer.
export function wirePacks(take) {
  takeSettings = take;
  drawButtons();
  state.onShown(drawPack);
}
