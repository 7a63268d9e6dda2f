// HUD packs on the page: "Try a HUD pack…" (a file chooser, or a .zip dropped on the page) shows
// the pack on the stage, drawn by the plug-in over the same game state, with its check; a switch
// goes between the pack and the installed HUD. From there the pack is installed (both, its
// layout or its look), an install undone, the bundled HUD put back, or the HUD shared as a pack.
// The editor's answers are data: the pack's parts, its check and the entries not installed are
// fields, shown as they come; the words in "message" and "error" are shown as they are.
import {$, make} from './dom.js';
import {api, TOKEN} from './server.js';
import * as state from './state.js';
import {counted, setStatus} from './status.js';

let takeSettings = () => {};  // the page's own load of a settings answer (editor.js)
let redraw = () => {};
let packName = '';

const PARTS = [['both', 'layout and look'], ['layout', 'the layout only'],
               ['look', 'the look only']];

// ---- the editor's answers

function offerDownload(download, words) {
  const bytes = Uint8Array.from(atob(download.base64), (c) => c.charCodeAt(0));
  const href = URL.createObjectURL(new Blob([bytes], {type: 'application/zip'}));
  const link = make('a', {id: 'pack-download', href, download: download.name,
                          textContent: words + ' ' + download.name});
  $('#status').append(' ', link);
  return link;
}

function showRefusal(answer) {
  setStatus(answer.error, true);
  if (answer.download) offerDownload(answer.download, 'Download');
}

// The pack being tried, or none, as the editor describes it; the stage follows.
export function takePack(pack) {
  if (pack && !state.triedPack()) state.setStage('pack');  // a pack the editor opened with
  state.setTriedPack(pack || null);
  if (!pack) state.setStage('installed');
  drawPack();
  redraw();
}

// An install, an undo or the bundled HUD: the settings come back read again, and the page
// starts from them (a new revision, the textures drawn as installed).
async function changeHud(path, body, done) {
  if (state.hasUnsavedChanges() &&
      !window.confirm('This drops your ' + counted(state.edits().length, 'unsaved change') +
                      '. Go on?')) {
    return;
  }
  const answer = await api(path, body);
  if (answer.status !== 200) {
    showRefusal(answer);
    return;
  }
  takeSettings(answer);  // the pack tried too
  setStatus(done(answer));
}

// ---- trying a pack

async function tryPack(file) {
  if (!file) return;
  setStatus('reading ' + file.name + '…');
  const response = await fetch('/api/pack/try', {
    method: 'POST', body: file,
    headers: {'X-Velomark-Token': TOKEN, 'Content-Type': 'application/zip'}});
  let answer;
  try {
    answer = await response.json();
  } catch (error) {
    answer = {error: 'the editor gave no answer (' + response.status + ')'};
  }
  if (!response.ok) {
    setStatus(answer.error, true);
    return;
  }
  packName = file.name;
  state.setStage('pack');
  takePack(answer.pack);
  setStatus('trying ' + file.name + ': nothing is written until you install it');
}

async function showPart(part) {
  const answer = await api('/api/pack/show', {part});
  if (answer.status !== 200) setStatus(answer.error, true);
  else takePack(answer.pack);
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
  if (!pack) return;
  const stageChoice = (value, words) => make('label', {},
      make('input', {type: 'radio', name: 'pack-stage', value, checked: state.stage() === value,
                     onchange: () => { state.setStage(value); drawPack(); redraw(); }}), ' ' + words);
  const parts = PARTS.filter(([part]) => part === 'both' ? pack.layout && pack.look
                                         : part === 'layout' ? pack.layout : pack.look);
  const partChoice = make('select', {id: 'pack-part', onchange: (e) => showPart(e.target.value)},
      ...parts.map(([part, words]) => make('option', {value: part, textContent: words,
                                                       selected: part === pack.part})));
  const holds = pack.layout && pack.look ? 'a layout and a look'
              : pack.layout ? 'a layout only (shown with your textures)'
              : 'a look only (shown with your layout)';
  const summary = counted(pack.check.errors, 'error') + ', ' +
                  counted(pack.check.warnings, 'warning') +
                  (pack.notInstalled.length ? '; not installed: ' + pack.notInstalled.join(', ') : '');
  const install = (part, words) => make('button', {
    type: 'button', className: 'pack-install', dataset: {part}, textContent: words,
    disabled: !pack.installable,
    onclick: () => changeHud('/api/pack/install', {part},
                             (answer) => answer.message)});
  box.replaceChildren(
      make('strong', {textContent: 'Trying ' + (packName || 'a HUD pack')}), ' — it holds ' + holds,
      make('div', {className: 'pack-row'}, 'Show: ', stageChoice('pack', 'the pack'),
           stageChoice('installed', 'the installed HUD'), ' · Part shown: ', partChoice),
      make('div', {id: 'pack-check', className: 'pack-row'}, 'The pack\'s check: ' + summary),
      problemList(pack),
      make('div', {className: 'pack-row'},
           ...parts.map(([part, words]) => install(part, 'Install ' + words)),
           make('button', {type: 'button', id: 'pack-close', textContent: 'Stop trying',
                           onclick: async () => takePack((await api('/api/pack/forget', {})).pack)})));
}

// ---- the page's buttons

function drawButtons() {
  const chooser = make('input', {type: 'file', id: 'pack-file', accept: '.zip,application/zip',
                                 hidden: true,
                                 onchange: (e) => tryPack(e.target.files[0]).finally(() => {
                                   e.target.value = '';
                                 })});
  const bundledPart = make('select', {id: 'bundled-part'},
      ...PARTS.map(([part, words]) => make('option', {value: part, textContent: words})));
  const shareName = make('input', {type: 'text', id: 'share-name', placeholder: 'name',
                                   attributes: {'aria-label': 'the HUD\'s name'}});
  const shareAuthor = make('input', {type: 'text', id: 'share-author', placeholder: 'author',
                                     attributes: {'aria-label': 'your name'}});
  $('#packs').replaceChildren(
      chooser,
      make('button', {type: 'button', id: 'pack-try', textContent: 'Try a HUD pack…',
                      title: 'Choose a .zip, or drop one on the page', onclick: () => chooser.click()}),
      make('button', {type: 'button', id: 'pack-undo', textContent: 'Undo the last install',
                      onclick: () => changeHud('/api/pack/undo', {}, (answer) => answer.message)}),
      make('span', {className: 'pack-group'},
           make('button', {type: 'button', id: 'bundled', textContent: 'Back to the bundled HUD',
                           onclick: () => changeHud('/api/pack/bundled', {part: bundledPart.value},
                                                    (answer) => answer.message)}),
           bundledPart),
      make('span', {className: 'pack-group'}, shareName, shareAuthor,
           make('button', {type: 'button', id: 'share', textContent: 'Share this HUD…',
                           onclick: async () => {
                             const answer = await api('/api/pack/share', {
                               name: shareName.value, author: shareAuthor.value});
                             if (answer.status !== 200) return setStatus(answer.error, true);
                             setStatus('your HUD as a pack:');
                             offerDownload(answer.download, 'Download').click();
                           }})));
}

// A .zip dropped anywhere on the page is tried; a picture dropped on the stage stays the
// backdrop (view.js).
function wireDrop() {
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file && /\.zip$/i.test(file.name)) tryPack(file).catch((e) => setStatus(String(e), true));
  });
}

// take: the page's load of a settings answer; schedule: asks for a preview.
export function wirePacks(take, schedule) {
  takeSettings = take;
  redraw = schedule;
  drawButtons();
  wireDrop();
}
