// The layout editor's page. The server draws every preview with the real plug-in from the
// values edited here; this page keeps the values and their history, sends the latest of them and
// shows what comes back.
//
// This file holds the page's state, its requests, loading and saving, and starts the page; the
// other parts are editor_history.js (edits, undo, status), editor_panel.js (the settings),
// editor_preview.js (the frames), editor_check.js (the check), editor_stage.js (the widgets'
// boxes), editor_game.js (the game state and presets) and editor_view.js (screen and backdrop),
// loaded before this one.
'use strict';

const CANVAS_WIDTH = 640;
const CANVAS_HEIGHT = 448;
const BACKDROP_CELL = 32;  // the neutral backdrop's checker, in screen pixels
const SNAP_DISTANCE = 6;   // page pixels within which a dragged edge snaps
const TOKEN = document.querySelector('meta[name="velomark-token"]').content;
const CHANNELS = ['A', 'R', 'G', 'B'];
const WIDGETS = ['RadarBar', 'Money', 'Ammo', 'Crosshair', 'Star'];
// The keys a widget's corner handle sizes.
const SIZE_KEYS = {
  RadarBar: ['fWidth', 'fHeight'],
  Money: ['fLetterWidth', 'fLetterHeight'],
  Ammo: ['fLetterWidth', 'fLetterHeight'],
  Crosshair: ['fWidth', 'fHeight'],
  Star: ['fWidth', 'fHeight'],
};
// The game's radar as the outline shows it, in canvas units: its size, and its top edge measured
// up from the bottom by [Radar] fY. An approximation: the game draws it, not the plug-in.
const RADAR_SIZE = [94, 76];

const state = {
  settings: [],      // {section, key, kind}
  words: {sections: {}, keys: {}},
  rows: [],          // the controls, one per setting
  loaded: {},        // "Section.key" -> text, as on disk
  values: {},        // "Section.key" -> text, as edited
  typed: new Set(),  // keys whose text the player typed: kept as typed
  undo: [],          // earlier values, the latest last
  redo: [],
  editGroup: null,   // edits of one group (a drag, typing in one field) undo as one
  screen: [1920, 1080],
  widgets: [],       // the last preview's boxes, in screen pixels
  flagged: [],       // widgets a layout warning concerns
  selected: null,    // a widget name
  presets: [],
  errors: 0,
  problems: [],
};

const $ = (selector) => document.querySelector(selector);

function send(path, body) {
  const options = {headers: {'X-Velomark-Token': TOKEN}};
  if (body !== undefined) {
    options.method = 'POST';
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  return fetch(path, options);
}

// A JSON answer, its status in it.
async function answerOf(response) {
  let answer;
  try {
    answer = await response.json();
  } catch (error) {
    answer = {error: 'the editor gave no answer (' + response.status + ')'};
  }
  answer.status = response.status;
  return answer;
}

async function api(path, body) { return answerOf(await send(path, body)); }

function fullKey(section, key) { return section + '.' + key; }

// ---- loading and saving

function takeSettings(answer) {
  state.settings = answer.settings;
  state.words = answer.words;
  state.presets = answer.presets;
  state.loaded = answer.values;
  state.values = Object.assign({}, answer.values);
  state.typed = new Set();
  state.undo = [];
  state.redo = [];
  state.editGroup = null;
  $('#file').textContent = answer.file + (answer.existed ? '' : ' (new file)');
  buildPanel();
  drawPresets();
  drawBoxes();
  showEditState();
  takeCheck(answer);
}

async function load(path, body, firstPreview) {
  const answer = await api(path, body);
  if (answer.status !== 200) {
    setStatus(answer.error, true);
    return;
  }
  takeSettings(answer);
  if (!firstPreview) schedulePreview();
  setStatus(answer.message);
}

async function save() {
  let answer = await api('/api/save', {values: state.values, acceptErrors: false});
  if (answer.status === 422) {
    const list = answer.problems.filter((p) => !/^[^:]*:(\d+:)? warning: /.test(p)).join('\n');
    if (!window.confirm('The plug-in will not start with these settings:\n\n' + list +
                        '\n\nSave them anyway?')) {
      setStatus('not saved: ' + answer.error, true);
      return;
    }
    answer = await api('/api/save', {values: state.values, acceptErrors: true});
  }
  if (answer.status !== 200) {
    setStatus(answer.error, true);
    if (answer.download) offerDownload(answer.download);
    return;
  }
  state.loaded = Object.assign({}, state.values);
  refreshPanel(true);
  showEditState();
  setStatus(answer.message);
}

// A save the editor could not write: the edited file, exactly as it would have been saved, as a
// download, so that no edit is lost.
function offerDownload(download) {
  const bytes = Uint8Array.from(atob(download.base64), (c) => c.charCodeAt(0));
  const link = document.createElement('a');
  link.id = 'download';
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  link.download = download.name;
  link.textContent = 'Download the edited ' + download.name;
  $('#status').append(' ', link);
}

function wireActions() {
  $('#save').addEventListener('click', () => save().catch((e) => setStatus(String(e), true)));
  $('#undo').addEventListener('click', undo);
  $('#redo').addEventListener('click', redo);
  $('#revert').addEventListener('click', () => {
    if (!hasUnsavedChanges()) return;
    beginEdit();
    state.values = Object.assign({}, state.loaded);
    state.typed = new Set();
    afterEdit();
    setStatus('back to the file as loaded (Undo brings the changes back)');
  });
  $('#reload').addEventListener('click', () => load('/api/reload', {}));
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    // In a text field the field's own undo works on its text.
    const inField = event.target.matches &&
                    event.target.matches('input[type=text], input[type=number]');
    const action = key === 's' ? () => $('#save').click()
                 : inField ? null
                 : key === 'z' && !event.shiftKey ? undo
                 : key === 'y' || key === 'z' ? redo : null;
    if (!action) return;
    event.preventDefault();
    action();
  });
}

wireView();
wireGame();
wireActions();
layoutStage();
// The first preview is asked for with the settings, not after them: it draws the file as loaded.
schedulePreview();
load('/api/settings', undefined, true);
