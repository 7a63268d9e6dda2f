// The layout editor's page. The server draws every preview with the real plug-in from the
// values edited here; this page only keeps the values, sends the latest of them and shows what
// comes back.
'use strict';

const CANVAS_WIDTH = 640;
const CANVAS_HEIGHT = 448;
const BACKDROP_CELL = 32;  // the neutral backdrop's checker, in screen pixels
const TOKEN = document.querySelector('meta[name="velomark-token"]').content;
const CHANNELS = ['A', 'R', 'G', 'B'];
// The keys a widget's corner handle sizes, and its section.
const SIZE_KEYS = {
  RadarBar: ['fWidth', 'fHeight'],
  Money: ['fLetterWidth', 'fLetterHeight'],
  Ammo: ['fLetterWidth', 'fLetterHeight'],
  Crosshair: ['fWidth', 'fHeight'],
  Star: ['fWidth', 'fHeight'],
};

const state = {
  settings: [],      // {section, key, kind}
  rows: [],          // the controls, one per setting
  comments: {},      // section -> lines
  loaded: {},        // "Section.key" -> text, as on disk
  values: {},        // "Section.key" -> text, as edited
  screen: [1920, 1080],
  widgets: [],       // the last preview's boxes, in screen pixels
  flagged: [],       // the widgets the check's layout warnings concern
  errors: 0,
  problems: [],
};

const $ = (selector) => document.querySelector(selector);

function setStatus(text, bad) {
  const status = $('#status');
  status.textContent = text;
  status.classList.toggle('bad', Boolean(bad));
}

async function api(path, body) {
  const options = {headers: {'X-Velomark-Token': TOKEN}};
  if (body !== undefined) {
    options.method = 'POST';
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  const response = await fetch(path, options);
  let answer;
  try {
    answer = await response.json();
  } catch (error) {
    answer = {error: 'the editor gave no answer (' + response.status + ')'};
  }
  answer.status = response.status;
  return answer;
}

// ---- the settings panel

function fullKey(section, key) { return section + '.' + key; }

// The lines of the section's comment that name the key: the file's own words about it.
function aboutKey(section, key) {
  const pattern = new RegExp('\\b' + key + '\\b');
  return (state.comments[section] || []).filter((line) => pattern.test(line)).join(' ');
}

function channel(text) {
  const number = parseInt(text, 10);
  return Number.isNaN(number) ? 0 : number & 0xff;
}

function hex2(number) { return number.toString(16).padStart(2, '0'); }

function setValue(name, text) {
  state.values[name] = text;
  markChanged();
  schedulePreview();
}

function switchControl(row, section, key) {
  const name = fullKey(section, key);
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = 'setting-' + section + '-' + key;
  box.dataset.key = name;
  box.addEventListener('change', () => setValue(name, box.checked ? 'true' : 'false'));
  row.control.append(box);
  row.refresh = () => { box.checked = state.values[name] === 'true'; };
}

function numberControl(row, section, key) {
  const name = fullKey(section, key);
  const input = document.createElement('input');
  input.type = 'text';
  input.inputMode = 'decimal';
  input.id = 'setting-' + section + '-' + key;
  input.dataset.key = name;
  input.addEventListener('input', () => setValue(name, input.value.trim()));
  row.control.append(input);
  row.refresh = () => {
    const text = state.values[name] ?? '';
    if (input.value.trim() !== text) input.value = text;
  };
}

function colourControl(row, section, stem) {
  const picker = document.createElement('input');
  picker.type = 'color';
  picker.id = 'setting-' + section + '-' + stem;
  picker.title = 'red, green and blue';
  const alpha = document.createElement('input');
  alpha.type = 'range';
  alpha.min = 0;
  alpha.max = 255;
  alpha.title = 'alpha: 0 invisible, 255 opaque';
  const fields = {};
  for (const c of CHANNELS) {
    const field = document.createElement('input');
    field.type = 'text';
    field.className = 'channel';
    field.title = stem + c;
    field.dataset.key = fullKey(section, stem + c);
    field.addEventListener('input', () => setValue(fullKey(section, stem + c), field.value.trim()));
    fields[c] = field;
  }
  picker.addEventListener('input', () => {
    const rgb = picker.value;
    state.values[fullKey(section, stem + 'R')] = String(parseInt(rgb.slice(1, 3), 16));
    state.values[fullKey(section, stem + 'G')] = String(parseInt(rgb.slice(3, 5), 16));
    setValue(fullKey(section, stem + 'B'), String(parseInt(rgb.slice(5, 7), 16)));
    row.refresh();
  });
  alpha.addEventListener('input', () => {
    setValue(fullKey(section, stem + 'A'), alpha.value);
    row.refresh();
  });
  row.control.append(picker, alpha, ...CHANNELS.map((c) => fields[c]));
  row.refresh = () => {
    const text = (c) => state.values[fullKey(section, stem + c)] ?? '';
    picker.value = '#' + hex2(channel(text('R'))) + hex2(channel(text('G'))) + hex2(channel(text('B')));
    alpha.value = channel(text('A'));
    for (const c of CHANNELS) {
      if (fields[c].value.trim() !== text(c)) fields[c].value = text(c);
    }
  };
}

function keysOf(setting) {
  if (setting.kind !== 'colour') return [fullKey(setting.section, setting.key)];
  return CHANNELS.map((c) => fullKey(setting.section, setting.key + c));
}

function buildPanel() {
  const panel = $('#settings');
  panel.textContent = '';
  state.rows = [];
  let fieldset = null;
  for (const setting of state.settings) {
    if (!fieldset || fieldset.dataset.section !== setting.section) {
      fieldset = document.createElement('fieldset');
      fieldset.dataset.section = setting.section;
      const legend = document.createElement('legend');
      legend.textContent = '[' + setting.section + ']';
      fieldset.append(legend);
      const lines = state.comments[setting.section];
      if (lines && lines.length) {
        const comment = document.createElement('p');
        comment.className = 'comment';
        comment.textContent = lines.join(' ');
        fieldset.append(comment);
      }
      panel.append(fieldset);
    }
    const element = document.createElement('div');
    element.className = 'setting';
    const label = document.createElement('label');
    label.textContent = setting.key;
    label.htmlFor = 'setting-' + setting.section + '-' + setting.key;
    const control = document.createElement('div');
    control.className = 'control';
    const problems = document.createElement('ul');
    problems.className = 'problems';
    element.append(label, control);
    const about = aboutKey(setting.section, setting.key);
    if (about) {
      const note = document.createElement('div');
      note.className = 'about';
      note.textContent = about;
      element.append(note);
    }
    element.append(problems);
    const row = {setting, element, control, problems, keys: keysOf(setting), refresh: () => {}};
    if (setting.kind === 'switch') switchControl(row, setting.section, setting.key);
    else if (setting.kind === 'number') numberControl(row, setting.section, setting.key);
    else colourControl(row, setting.section, setting.key);
    row.refresh();
    state.rows.push(row);
    fieldset.append(element);
  }
  markChanged();
}

function refreshPanel() {
  for (const row of state.rows) row.refresh();
  markChanged();
}

function markChanged() {
  for (const row of state.rows) {
    const changed = row.keys.some((key) => (state.values[key] ?? '') !== (state.loaded[key] ?? ''));
    row.element.classList.toggle('changed', changed);
  }
}

// Each of the check's problems goes beside the control of its key, in the check's own words.
function showProblems(problems, errors) {
  state.problems = problems;
  state.errors = errors;
  for (const row of state.rows) row.problems.textContent = '';
  const general = $('#general-problems');
  general.textContent = '';
  for (const problem of problems) {
    const item = document.createElement('li');
    item.textContent = problem;
    item.className = /^[^:]*:(\d+:)? warning: /.test(problem) ? 'warning' : 'error';
    const match = /^[^:]*:(?:\d+:)? (?:warning: )?([A-Za-z]+)\.([A-Za-z]+):/.exec(problem);
    const row = match && state.rows.find((r) => r.keys.includes(fullKey(match[1], match[2])));
    (row ? row.problems : general).append(item);
  }
  const blocking = $('#blocking');
  blocking.hidden = errors === 0;
  blocking.textContent = errors === 0 ? '' :
    'The plug-in would not start with these settings: ' + errors +
    (errors === 1 ? ' error' : ' errors') + ' (shown beside the settings).';
}

// ---- the preview

function gameState() {
  const game = {};
  for (const input of document.querySelectorAll('[data-game]')) {
    if (input.type === 'checkbox') game[input.dataset.game] = input.checked;
    else game[input.dataset.game] = Math.trunc(Number(input.value) || 0);
  }
  game.weaponState = $('#reloading').checked ? 2 : 0;
  return game;
}

let previewInFlight = false;
let previewPending = false;

// Only one preview is asked for at a time; while it is drawn, later changes wait, and only the
// latest of them is sent next.
function schedulePreview() {
  if (previewInFlight) {
    previewPending = true;
    return;
  }
  previewInFlight = true;
  previewPending = false;
  const body = {
    values: state.values,
    game: gameState(),
    screen: state.screen,
    moneyChange: Math.trunc(Number($('#money-change').value) || 0),
  };
  api('/api/preview', body).then((answer) => {
    if (answer.status !== 200) {
      setStatus(answer.error, true);
    } else {
      showFrame(answer);
      state.widgets = answer.widgets;
      state.flagged = answer.flagged;
      drawBoxes();
      showProblems(answer.problems, answer.errors);
    }
  }).catch((error) => setStatus('the editor does not answer: ' + error, true))
    .finally(() => {
      previewInFlight = false;
      if (previewPending) schedulePreview();
    });
}

// The frame comes as the pieces where something was drawn; the rest is transparent.
function showFrame(answer) {
  const frame = $('#frame');
  const images = answer.pieces.map((piece) => {
    const image = document.createElement('img');
    image.src = 'data:image/png;base64,' + piece.png;
    image.alt = '';
    image.style.left = (100 * piece.x / answer.width) + '%';
    image.style.top = (100 * piece.y / answer.height) + '%';
    image.style.width = (100 * piece.width / answer.width) + '%';
    image.style.height = (100 * piece.height / answer.height) + '%';
    return image;
  });
  // Swapped in once all are decoded, so a drag does not flicker.
  Promise.all(images.map((image) => image.decode().catch(() => {})))
    .then(() => frame.replaceChildren(...images));
}

function scale() { return $('#stage').clientWidth / state.screen[0]; }

function layoutStage() {
  const stage = $('#stage');
  stage.style.aspectRatio = state.screen[0] + ' / ' + state.screen[1];
  const cell = BACKDROP_CELL * scale();
  if (!state.backdrop) {
    stage.style.backgroundImage =
      'conic-gradient(#747474 25%, #646464 0 50%, #747474 0 75%, #646464 0)';
    stage.style.backgroundSize = (2 * cell) + 'px ' + (2 * cell) + 'px';
  } else {
    stage.style.backgroundImage = 'url("' + state.backdrop + '")';
    stage.style.backgroundSize = '100% 100%';
  }
  drawBoxes();
}

function number(name) {
  const value = parseFloat(state.values[name]);
  return Number.isFinite(value) ? value : 0;
}

function formatUnits(value) { return String(Math.round(value * 10) / 10); }

function drawBoxes() {
  // The box being dragged keeps the pointer; it is redrawn when the drag ends.
  if (state.dragging) return;
  const layer = $('#boxes');
  const focused = document.activeElement && document.activeElement.dataset.widget;
  layer.textContent = '';
  const s = scale();
  for (const widget of state.widgets) {
    const box = document.createElement('div');
    box.className = 'box';
    box.classList.toggle('flagged', state.flagged.includes(widget.name));
    box.tabIndex = 0;
    box.dataset.widget = widget.name;
    box.title = widget.name + ': drag to move, drag the corner to size, arrow keys to nudge';
    box.style.left = (widget.x0 * s) + 'px';
    box.style.top = (widget.y0 * s) + 'px';
    box.style.width = Math.max(4, (widget.x1 - widget.x0) * s) + 'px';
    box.style.height = Math.max(4, (widget.y1 - widget.y0) * s) + 'px';
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = widget.name;
    const handle = document.createElement('div');
    handle.className = 'handle';
    box.append(name, handle);
    box.addEventListener('pointerdown', (event) => startDrag(event, widget, box,
      event.target === handle ? 'size' : 'move'));
    box.addEventListener('keydown', (event) => nudge(event, widget.name));
    layer.append(box);
    if (focused === widget.name) box.focus();
  }
}

// Moves (fX, fY) or sizes (the widget's size keys) by the pointer's travel in canvas units.
function startDrag(event, widget, box, mode) {
  event.preventDefault();
  box.focus();
  box.setPointerCapture(event.pointerId);
  state.dragging = true;
  const section = widget.name;
  const keys = mode === 'move' ? ['fX', 'fY'] : SIZE_KEYS[section];
  const start = keys.map((key) => number(fullKey(section, key)));
  const origin = [event.clientX, event.clientY];
  const pixels = [widget.x1 - widget.x0, widget.y1 - widget.y0];
  const move = (moveEvent) => {
    const s = scale();
    const dx = (moveEvent.clientX - origin[0]) / s;
    const dy = (moveEvent.clientY - origin[1]) / s;
    if (mode === 'move') {
      state.values[fullKey(section, 'fX')] = formatUnits(start[0] + dx * CANVAS_WIDTH / state.screen[0]);
      state.values[fullKey(section, 'fY')] = formatUnits(start[1] + dy * CANVAS_HEIGHT / state.screen[1]);
      box.style.transform = 'translate(' + (dx * s) + 'px, ' + (dy * s) + 'px)';
    } else {
      const fx = Math.max(0.05, (pixels[0] + dx) / Math.max(1, pixels[0]));
      const fy = Math.max(0.05, (pixels[1] + dy) / Math.max(1, pixels[1]));
      state.values[fullKey(section, keys[0])] = formatUnits(start[0] * fx);
      state.values[fullKey(section, keys[1])] = formatUnits(start[1] * fy);
    }
    refreshPanel();
    schedulePreview();
  };
  const stop = () => {
    state.dragging = false;
    drawBoxes();
    box.removeEventListener('pointermove', move);
    box.removeEventListener('pointerup', stop);
    box.removeEventListener('pointercancel', stop);
  };
  box.addEventListener('pointermove', move);
  box.addEventListener('pointerup', stop);
  box.addEventListener('pointercancel', stop);
}

function nudge(event, section) {
  const steps = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
  const step = steps[event.key];
  if (!step) return;
  event.preventDefault();
  state.values[fullKey(section, 'fX')] = formatUnits(number(fullKey(section, 'fX')) + step[0]);
  state.values[fullKey(section, 'fY')] = formatUnits(number(fullKey(section, 'fY')) + step[1]);
  refreshPanel();
  schedulePreview();
}

// ---- screen and backdrop

function setScreen(width, height) {
  state.screen = [Math.min(4096, Math.max(1, width | 0)), Math.min(4096, Math.max(1, height | 0))];
  $('#screen-width').value = state.screen[0];
  $('#screen-height').value = state.screen[1];
  layoutStage();
  schedulePreview();
}

function wireView() {
  $('#screen-preset').addEventListener('change', (event) => {
    if (event.target.value === 'custom') return;
    const [w, h] = event.target.value.split('x').map(Number);
    setScreen(w, h);
  });
  for (const id of ['#screen-width', '#screen-height']) {
    $(id).addEventListener('change', () => {
      $('#screen-preset').value = 'custom';
      setScreen(Number($('#screen-width').value), Number($('#screen-height').value));
    });
  }
  const stage = $('#stage');
  stage.addEventListener('dragover', (event) => { event.preventDefault(); stage.classList.add('dropping'); });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (!file || !file.type.startsWith('image/')) return;
    if (state.backdrop) URL.revokeObjectURL(state.backdrop);
    state.backdrop = URL.createObjectURL(file);
    layoutStage();
  });
  $('#backdrop-clear').addEventListener('click', () => {
    if (state.backdrop) URL.revokeObjectURL(state.backdrop);
    state.backdrop = null;
    layoutStage();
  });
  for (const input of document.querySelectorAll('#game input')) {
    input.addEventListener('input', schedulePreview);
  }
  window.addEventListener('resize', layoutStage);
}

// ---- loading and saving

function takeSettings(answer) {
  state.settings = answer.settings;
  state.comments = answer.comments;
  state.loaded = answer.values;
  state.values = Object.assign({}, answer.values);
  $('#file').textContent = answer.file + (answer.existed ? '' : ' (new file)');
  buildPanel();
  showProblems(answer.problems, answer.errors);
  schedulePreview();
}

async function load(path, body) {
  const answer = await api(path, body);
  if (answer.status !== 200) {
    setStatus(answer.error, true);
    return;
  }
  takeSettings(answer);
  if (answer.message) setStatus(answer.message);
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
    return;
  }
  state.loaded = Object.assign({}, state.values);
  markChanged();
  setStatus(answer.message);
}

function wireActions() {
  $('#save').addEventListener('click', () => save().catch((e) => setStatus(String(e), true)));
  $('#revert').addEventListener('click', () => {
    state.values = Object.assign({}, state.loaded);
    refreshPanel();
    schedulePreview();
    setStatus('reverted to the file as loaded');
  });
  $('#reload').addEventListener('click', () => load('/api/reload', {}));
}

wireView();
wireActions();
layoutStage();
load('/api/settings');
