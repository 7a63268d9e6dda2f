// The layout editor's page. The server draws every preview with the real plug-in from the
// values edited here; this page keeps the values and their history, sends the latest of them and
// shows what comes back.
//
// Sections: state and requests; edits, history and status; the settings panel; the preview
// (requests, frames); widgets on the stage (boxes, picking, dragging, snapping, keys); the game
// state and presets; screen and backdrop; loading and saving.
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

function fullKey(section, key) { return section + '.' + key; }

// ---- edits, history and status

function setStatus(text, bad) {
  const status = $('#status');
  status.textContent = text || '';
  status.classList.toggle('bad', Boolean(bad));
}

function hasUnsavedChanges() {
  const keys = new Set([...Object.keys(state.values), ...Object.keys(state.loaded)]);
  for (const key of keys) {
    if ((state.values[key] ?? '') !== (state.loaded[key] ?? '')) return true;
  }
  return false;
}

function showEditState() {
  $('#unsaved').hidden = !hasUnsavedChanges();
  $('#undo').disabled = state.undo.length === 0;
  $('#redo').disabled = state.redo.length === 0;
}

function snapshot() { return {values: Object.assign({}, state.values), typed: new Set(state.typed)}; }

function restore(saved) {
  state.values = saved.values;
  state.typed = saved.typed;
}

// Starts an edit: the values before it go on the undo list, unless the edit continues the group
// of the one before (the same drag, typing on in the same field). A new edit makes any earlier
// message stale.
function beginEdit(group) {
  if (group === undefined || group !== state.editGroup) {
    state.undo.push(snapshot());
    state.redo = [];
  }
  state.editGroup = group;
  setStatus('');
}

function afterEdit() {
  refreshPanel();
  showEditState();
  schedulePreview();
}

function undo() {
  if (state.undo.length === 0) return;
  state.redo.push(snapshot());
  restore(state.undo.pop());
  state.editGroup = null;
  setStatus('');
  afterEdit();
}

function redo() {
  if (state.redo.length === 0) return;
  state.undo.push(snapshot());
  restore(state.redo.pop());
  state.editGroup = null;
  setStatus('');
  afterEdit();
}

// A value the player typed: kept exactly as typed.
function typeValue(name, text, group) {
  beginEdit(group);
  state.values[name] = text;
  state.typed.add(name);
  afterEdit();
}

// The number of decimal places the file wrote a key's number with; one for a new key.
function decimalsOf(name) {
  const text = state.typed.has(name) ? state.values[name] : state.loaded[name];
  if (text === undefined) return 1;
  const match = /^\s*[-+]?\d*(?:\.(\d*))?/.exec(text);
  return match && match[1] !== undefined ? match[1].length : 0;
}

// A number the page worked out (a drag, a nudge), written in the style of the file's own.
function setNumber(name, value) {
  state.values[name] = value.toFixed(decimalsOf(name));
}

function number(name) {
  const value = parseFloat(state.values[name]);
  return Number.isFinite(value) ? value : 0;
}

// ---- the settings panel

function channel(text) {
  const value = parseInt(text, 10);
  return Number.isNaN(value) ? 0 : value & 0xff;
}

function hex2(value) { return value.toString(16).padStart(2, '0'); }

function switchControl(row, section, key) {
  const name = fullKey(section, key);
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = 'setting-' + section + '-' + key;
  box.dataset.key = name;
  box.addEventListener('change', () => typeValue(name, box.checked ? 'true' : 'false'));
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
  input.addEventListener('input', () => typeValue(name, input.value.trim(), 'type ' + name));
  input.addEventListener('blur', () => { if (state.editGroup === 'type ' + name) state.editGroup = null; });
  row.control.append(input);
  row.refresh = () => {
    const text = state.values[name] ?? '';
    if (input.value.trim() !== text) input.value = text;
  };
}

function colourControl(row, section, stem) {
  const key = (c) => fullKey(section, stem + c);
  const swatch = document.createElement('div');
  swatch.className = 'swatch';
  const swatchColour = document.createElement('span');
  swatch.append(swatchColour);
  const picker = document.createElement('input');
  picker.type = 'color';
  picker.id = 'setting-' + section + '-' + stem;
  picker.title = 'colour';
  const alpha = document.createElement('input');
  alpha.type = 'range';
  alpha.min = 0;
  alpha.max = 255;
  alpha.title = 'opacity: 0 invisible, 255 opaque';
  alpha.setAttribute('aria-label', 'opacity');
  const fields = {};
  for (const c of CHANNELS) {
    const field = document.createElement('input');
    field.type = 'text';
    field.className = 'channel';
    field.title = {A: 'alpha', R: 'red', G: 'green', B: 'blue'}[c] + ' (' + stem + c + ')';
    field.dataset.key = key(c);
    field.addEventListener('input', () => typeValue(key(c), field.value.trim(), 'type ' + key(c)));
    fields[c] = field;
  }
  picker.addEventListener('input', () => {
    beginEdit('colour ' + picker.id);
    const rgb = picker.value;
    for (const [c, at] of [['R', 1], ['G', 3], ['B', 5]]) {
      state.values[key(c)] = String(parseInt(rgb.slice(at, at + 2), 16));
    }
    afterEdit();
  });
  alpha.addEventListener('input', () => {
    beginEdit('alpha ' + picker.id);
    state.values[key('A')] = alpha.value;
    afterEdit();
  });
  for (const control of [picker, alpha]) {
    control.addEventListener('change', () => { state.editGroup = null; });
  }
  row.control.append(swatch, picker, alpha, ...CHANNELS.map((c) => fields[c]));
  row.refresh = () => {
    const text = (c) => state.values[key(c)] ?? '';
    const [r, g, b, a] = ['R', 'G', 'B', 'A'].map((c) => channel(text(c)));
    picker.value = '#' + hex2(r) + hex2(g) + hex2(b);
    alpha.value = a;
    swatchColour.style.background = 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    for (const c of CHANNELS) {
      if (fields[c].value.trim() !== text(c)) fields[c].value = text(c);
    }
  };
}

function keysOf(setting) {
  if (setting.kind !== 'colour') return [fullKey(setting.section, setting.key)];
  return CHANNELS.map((c) => fullKey(setting.section, setting.key + c));
}

function sectionFieldset(section) {
  const fieldset = document.createElement('fieldset');
  fieldset.dataset.section = section;
  const words = state.words.sections[section] || {title: section, note: ''};
  const legend = document.createElement('legend');
  const ini = document.createElement('code');
  ini.textContent = ' [' + section + ']';
  legend.append(words.title, ini);
  fieldset.append(legend);
  if (words.note) {
    const note = document.createElement('p');
    note.className = 'section-note';
    note.textContent = words.note;
    fieldset.append(note);
  }
  return fieldset;
}

function settingRow(setting) {
  const words = state.words.keys[fullKey(setting.section, setting.key)] ||
                {label: setting.key, unit: '', note: ''};
  const element = document.createElement('div');
  element.className = 'setting';
  const label = document.createElement('label');
  label.htmlFor = 'setting-' + setting.section + '-' + setting.key;
  const text = document.createElement('span');
  text.textContent = words.label;
  const ini = document.createElement('code');
  ini.textContent = setting.kind === 'colour' ? setting.key + 'A/R/G/B' : setting.key;
  label.append(text, ini);
  const control = document.createElement('div');
  control.className = 'control';
  const problems = document.createElement('ul');
  problems.className = 'problems';
  element.append(label, control);
  const note = document.createElement('div');
  note.className = 'about';
  note.textContent = words.note;
  element.append(note, problems);
  const row = {setting, element, control, problems, keys: keysOf(setting), refresh: () => {}};
  if (setting.kind === 'switch') switchControl(row, setting.section, setting.key);
  else if (setting.kind === 'number') numberControl(row, setting.section, setting.key);
  else colourControl(row, setting.section, setting.key);
  if (words.unit) {
    const unit = document.createElement('span');
    unit.className = 'unit';
    unit.textContent = words.unit;
    control.append(unit);
  }
  return row;
}

function buildPanel() {
  const panel = $('#settings');
  panel.textContent = '';
  state.rows = [];
  let fieldset = null;
  for (const setting of state.settings) {
    if (!fieldset || fieldset.dataset.section !== setting.section) {
      fieldset = sectionFieldset(setting.section);
      panel.append(fieldset);
    }
    const row = settingRow(setting);
    row.refresh();
    state.rows.push(row);
    fieldset.append(row.element);
  }
  refreshPanel();
}

function refreshPanel() {
  for (const row of state.rows) {
    row.refresh();
    const changed = row.keys.some((key) => (state.values[key] ?? '') !== (state.loaded[key] ?? ''));
    row.element.classList.toggle('changed', changed);
  }
  placeRadarOutline();
}

// Each of the check's problems goes beside the control of its key, in the check's own words.
function showProblems(answer) {
  state.problems = answer.problems;
  state.errors = answer.errors;
  state.flagged = answer.flagged || [];
  for (const row of state.rows) row.problems.textContent = '';
  const general = $('#general-problems');
  general.textContent = '';
  for (const problem of answer.problems) {
    const item = document.createElement('li');
    item.textContent = problem;
    item.className = /^[^:]*:(\d+:)? warning: /.test(problem) ? 'warning' : 'error';
    const match = /^[^:]*:(?:\d+:)? (?:warning: )?([A-Za-z]+)\.([A-Za-z]+):/.exec(problem);
    const row = match && state.rows.find((r) => r.keys.includes(fullKey(match[1], match[2])));
    (row ? row.problems : general).append(item);
  }
  const blocking = $('#blocking');
  blocking.hidden = answer.errors === 0;
  blocking.textContent = answer.errors === 0 ? '' :
    'The plug-in would not start with these settings: ' + answer.errors +
    (answer.errors === 1 ? ' error' : ' errors') + ' (shown beside the settings).';
}

// ---- the preview

let previewInFlight = false;
let previewPending = false;
let previewSent = 0;     // the number of the last request sent
let previewDone = 0;     // the number of the last request answered and dealt with
let frameShown = 0;      // the number of the request whose frame is shown
let lastFrame = null;    // {width, height, pieces: [{x, y, width, height, bitmap}]}

function previewBody() {
  return {
    values: state.values,
    game: gameState(),
    screen: state.screen,
    moneyChange: Math.trunc(Number($('#money-change').value) || 0),
  };
}

// Only one preview is asked for at a time; while it is drawn, later changes wait, and only the
// latest of them is sent next. The next request leaves as soon as an answer is in, while the
// answer's pictures are still being decoded.
function schedulePreview() {
  if (previewInFlight) {
    previewPending = true;
    return;
  }
  previewInFlight = true;
  previewPending = false;
  const number = ++previewSent;
  api('/api/preview', previewBody()).then((answer) => {
    previewInFlight = false;
    if (previewPending) schedulePreview();
    if (answer.status !== 200) {
      setStatus(answer.error, true);
      return undefined;
    }
    return showPreview(answer, number);
  }).catch((error) => {
    previewInFlight = false;
    setStatus('the editor does not answer: ' + error, true);
  }).finally(() => { previewDone = Math.max(previewDone, number); });
}

// Whether every preview asked for has been answered and shown (or dropped as stale).
function previewIdle() { return !previewInFlight && !previewPending && previewDone === previewSent; }

function bytesOf(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// Decodes the frame's pieces off the main thread; a frame older than the one shown is dropped.
async function showPreview(answer, number) {
  const bitmaps = await Promise.all(answer.pieces.map(
    (piece) => createImageBitmap(new Blob([bytesOf(piece.png)], {type: 'image/png'}))));
  if (number <= frameShown) {
    for (const bitmap of bitmaps) bitmap.close();
    return;
  }
  frameShown = number;
  if (lastFrame) for (const piece of lastFrame.pieces) piece.bitmap.close();
  lastFrame = {
    width: answer.width,
    height: answer.height,
    pieces: answer.pieces.map((piece, i) => Object.assign({}, piece, {png: null, bitmap: bitmaps[i]})),
  };
  drawFrame();
  state.widgets = answer.widgets;
  showProblems(answer);
  drawBoxes();
  // Marks the new frame for whoever watches the page.
  $('#frame').dataset.frame = number;
}

// The frame at the stage's own size in device pixels, each screen pixel a sharp block.
function drawFrame() {
  const canvas = $('#frame');
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
  const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.clearRect(0, 0, width, height);
  if (!lastFrame) return;
  const kx = width / lastFrame.width;
  const ky = height / lastFrame.height;
  for (const piece of lastFrame.pieces) {
    context.drawImage(piece.bitmap, piece.x * kx, piece.y * ky, piece.width * kx,
                      piece.height * ky);
  }
}

// ---- widgets on the stage

function scale() { return $('#stage').clientWidth / state.screen[0]; }

function widgetBox(name) { return state.widgets.find((w) => w.name === name); }

function select(name, focusIt) {
  state.selected = name;
  drawBoxes();
  drawWidgetList();
  if (focusIt) {
    const box = $('.box[data-widget="' + name + '"]');
    if (box) box.focus();
  }
}

function drawBoxes() {
  // The boxes stay as they are during a drag; they are redrawn when it ends.
  if (state.dragging) return;
  const layer = $('#boxes');
  const focused = document.activeElement && document.activeElement.dataset &&
                  document.activeElement.dataset.widget;
  layer.textContent = '';
  const s = scale();
  for (const widget of state.widgets) {
    const box = document.createElement('div');
    box.className = 'box';
    box.classList.toggle('selected', widget.name === state.selected);
    box.classList.toggle('flagged', state.flagged.includes(widget.name));
    box.tabIndex = 0;
    box.dataset.widget = widget.name;
    const title = (state.words.sections[widget.name] || {}).title || widget.name;
    box.title = title;
    box.setAttribute('aria-label', title + ': arrow keys move it');
    box.style.left = (widget.x0 * s) + 'px';
    box.style.top = (widget.y0 * s) + 'px';
    box.style.width = Math.max(4, (widget.x1 - widget.x0) * s) + 'px';
    box.style.height = Math.max(4, (widget.y1 - widget.y0) * s) + 'px';
    if (widget.name === state.selected && SIZE_KEYS[widget.name]) {
      const handle = document.createElement('div');
      handle.className = 'handle';
      handle.title = 'drag to size ' + title;
      box.append(handle);
    }
    box.addEventListener('focus', () => {
      if (state.selected !== widget.name) select(widget.name, true);
    });
    layer.append(box);
    if (focused === widget.name) box.focus();
  }
  drawWidgetList();
}

function drawWidgetList() {
  const list = $('#widget-list');
  if (list.children.length !== WIDGETS.length) {
    list.textContent = '';
    for (const name of WIDGETS) {
      const button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('role', 'option');
      button.dataset.widget = name;
      button.addEventListener('click', () => select(name, false));
      button.addEventListener('keydown', (event) => nudge(event, name));
      list.append(button);
    }
  }
  for (const button of list.children) {
    const name = button.dataset.widget;
    button.textContent = (state.words.sections[name] || {}).title || name;
    button.setAttribute('aria-selected', String(name === state.selected));
    button.classList.toggle('flagged', state.flagged.includes(name));
    const shown = Boolean(widgetBox(name));
    button.classList.toggle('absent', !shown);
    button.title = shown ? 'select; arrow keys move it' : 'not drawn in this game state';
  }
}

// The widgets under a point of the screen, the smallest first.
function widgetsAt(x, y) {
  return state.widgets.filter((w) => x >= w.x0 && x < w.x1 && y >= w.y0 && y < w.y1)
    .sort((a, b) => (a.x1 - a.x0) * (a.y1 - a.y0) - (b.x1 - b.x0) * (b.y1 - b.y0));
}

// A click picks the smallest widget under the pointer; a click again at the same place picks the
// next one beneath, round.
function pick(x, y) {
  const under = widgetsAt(x, y);
  if (under.length === 0) return null;
  const at = under.findIndex((w) => w.name === state.selected);
  const again = state.lastPick && Math.abs(state.lastPick[0] - x) < 4 / scale() &&
                Math.abs(state.lastPick[1] - y) < 4 / scale();
  state.lastPick = [x, y];
  if (at >= 0 && again) return under[(at + 1) % under.length];
  return under[Math.max(at, 0)];  // the selected one stays selected, to be dragged
}

function stagePoint(event) {
  const rect = $('#stage').getBoundingClientRect();
  const s = scale();
  return [(event.clientX - rect.left) / s, (event.clientY - rect.top) / s];
}

function onStagePointerDown(event) {
  if (event.button !== 0) return;
  const onHandle = event.target.classList.contains('handle');
  let widget;
  if (onHandle) {
    widget = widgetBox(state.selected);
  } else {
    const [x, y] = stagePoint(event);
    widget = pick(x, y);
  }
  if (!widget) {
    state.selected = null;
    drawBoxes();
    return;
  }
  event.preventDefault();
  if (widget.name !== state.selected) select(widget.name, true);
  else $('.box[data-widget="' + widget.name + '"]').focus();
  startDrag(event, widget, onHandle ? 'size' : 'move');
}

// The edges a dragged widget snaps to, in screen pixels: the screen's edges and middle, and the
// other widgets' edges.
function snapTargets(name) {
  const xs = [0, state.screen[0] / 2, state.screen[0]];
  const ys = [0, state.screen[1] / 2, state.screen[1]];
  for (const w of state.widgets) {
    if (w.name === name) continue;
    xs.push(w.x0, w.x1);
    ys.push(w.y0, w.y1);
  }
  return {xs, ys};
}

// The shift that brings one of the moving edges onto a target, and where that target is.
function snapShift(edges, targets, limit) {
  let best = null;
  for (const edge of edges) {
    for (const target of targets) {
      const shift = target - edge;
      if (Math.abs(shift) <= limit && (!best || Math.abs(shift) < Math.abs(best.shift))) {
        best = {shift, at: target};
      }
    }
  }
  return best;
}

function showGuides(vertical, horizontal) {
  const layer = $('#guides');
  layer.textContent = '';
  const s = scale();
  for (const [at, kind] of [[vertical, 'vertical'], [horizontal, 'horizontal']]) {
    if (at === null) continue;
    const line = document.createElement('div');
    line.className = 'guide ' + kind;
    line.style[kind === 'vertical' ? 'left' : 'top'] = (at * s) + 'px';
    layer.append(line);
  }
}

// Moves (fX, fY) or sizes (the widget's size keys) by the pointer's travel in canvas units.
function startDrag(event, widget, mode) {
  const layer = $('#boxes');
  const box = $('.box[data-widget="' + widget.name + '"]');
  layer.setPointerCapture(event.pointerId);
  state.dragging = true;
  const section = widget.name;
  const keys = mode === 'move' ? ['fX', 'fY'] : SIZE_KEYS[section];
  const start = keys.map((key) => number(fullKey(section, key)));
  const origin = [event.clientX, event.clientY];
  const pixels = [widget.x1 - widget.x0, widget.y1 - widget.y0];
  const group = 'drag ' + event.timeStamp;
  const targets = snapTargets(section);
  const move = (moveEvent) => {
    const s = scale();
    let dx = (moveEvent.clientX - origin[0]) / s;
    let dy = (moveEvent.clientY - origin[1]) / s;
    if (dx === 0 && dy === 0) return;
    beginEdit(group);
    if (mode === 'move') {
      let guideX = null;
      let guideY = null;
      if (!moveEvent.altKey) {
        const limit = SNAP_DISTANCE / s;
        const cx = (widget.x0 + widget.x1) / 2;
        const cy = (widget.y0 + widget.y1) / 2;
        const snapX = snapShift([widget.x0 + dx, widget.x1 + dx, cx + dx], targets.xs, limit);
        const snapY = snapShift([widget.y0 + dy, widget.y1 + dy, cy + dy], targets.ys, limit);
        if (snapX) { dx += snapX.shift; guideX = snapX.at; }
        if (snapY) { dy += snapY.shift; guideY = snapY.at; }
      }
      showGuides(guideX, guideY);
      setNumber(fullKey(section, 'fX'), start[0] + dx * CANVAS_WIDTH / state.screen[0]);
      setNumber(fullKey(section, 'fY'), start[1] + dy * CANVAS_HEIGHT / state.screen[1]);
      box.style.transform = 'translate(' + (dx * s) + 'px, ' + (dy * s) + 'px)';
    } else {
      const fx = Math.max(0.05, (pixels[0] + dx) / Math.max(1, pixels[0]));
      const fy = Math.max(0.05, (pixels[1] + dy) / Math.max(1, pixels[1]));
      setNumber(fullKey(section, keys[0]), start[0] * fx);
      setNumber(fullKey(section, keys[1]), start[1] * fy);
    }
    for (const key of keys) state.typed.delete(fullKey(section, key));
    afterEdit();
  };
  const stop = () => {
    state.dragging = false;
    state.editGroup = null;
    showGuides(null, null);
    drawBoxes();
    layer.removeEventListener('pointermove', move);
    layer.removeEventListener('pointerup', stop);
    layer.removeEventListener('pointercancel', stop);
  };
  layer.addEventListener('pointermove', move);
  layer.addEventListener('pointerup', stop);
  layer.addEventListener('pointercancel', stop);
}

function nudge(event, section) {
  const steps = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
  const step = steps[event.key];
  if (!step || !section) return;
  event.preventDefault();
  const size = event.shiftKey ? 10 : 1;
  beginEdit();
  for (const [key, delta] of [['fX', step[0]], ['fY', step[1]]]) {
    if (delta === 0) continue;
    const name = fullKey(section, key);
    setNumber(name, number(name) + delta * size);
    state.typed.delete(name);
  }
  afterEdit();
}

function placeRadarOutline() {
  const outline = $('#radar-outline');
  const x = parseFloat(state.values['Radar.fX']);
  const y = parseFloat(state.values['Radar.fY']);
  outline.hidden = !Number.isFinite(x) || !Number.isFinite(y);
  if (outline.hidden) return;
  const s = scale();
  const kx = state.screen[0] / CANVAS_WIDTH * s;
  const ky = state.screen[1] / CANVAS_HEIGHT * s;
  outline.style.left = (x * kx) + 'px';
  outline.style.top = ((CANVAS_HEIGHT - y) * ky) + 'px';
  outline.style.width = (RADAR_SIZE[0] * kx) + 'px';
  outline.style.height = (RADAR_SIZE[1] * ky) + 'px';
}

// ---- the game state and presets

function gameState() {
  const game = {};
  for (const input of document.querySelectorAll('[data-game]')) {
    if (input.type === 'checkbox') game[input.dataset.game] = input.checked;
    else game[input.dataset.game] = Math.trunc(Number(input.value) || 0);
  }
  game.weaponState = $('#reloading').checked ? 2 : 0;
  return game;
}

// The weapon choice that gives the slot and type set, or "other".
function showWeapon() {
  const value = $('[data-game="weaponSlot"]').value + ',' + $('[data-game="weaponType"]').value;
  const known = [...$('#weapon').options].some((option) => option.value === value);
  $('#weapon').value = known ? value : 'other';
}

// A preset sets every field of the game state; what it leaves out is 0 or off.
function applyPreset(preset) {
  for (const input of document.querySelectorAll('[data-game]')) {
    const value = preset.game[input.dataset.game];
    if (input.type === 'checkbox') input.checked = Boolean(value);
    else input.value = value ?? 0;
  }
  $('#reloading').checked = (preset.game.weaponState ?? 0) === 2 ||
                            (preset.game.weaponState ?? 0) === 3;
  $('#money-change').value = preset.moneyChange;
  showWeapon();
  for (const button of $('#presets').children) {
    button.setAttribute('aria-pressed', String(button.dataset.preset === preset.name));
  }
  schedulePreview();
}

function drawPresets() {
  const list = $('#presets');
  list.textContent = '';
  for (const preset of state.presets) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.preset = preset.name;
    button.textContent = preset.name.replace(/^\d+ /, '');
    button.title = 'the game state of the preview\'s snapshot "' + preset.name + '"';
    button.addEventListener('click', () => applyPreset(preset));
    list.append(button);
  }
}

function wireGame() {
  for (const input of document.querySelectorAll('#game input')) {
    input.addEventListener('input', () => {
      for (const button of $('#presets').children) button.setAttribute('aria-pressed', 'false');
      showWeapon();
      schedulePreview();
    });
  }
  $('#weapon').addEventListener('change', () => {
    const value = $('#weapon').value;
    if (value === 'other') return;
    const [slot, type] = value.split(',');
    $('[data-game="weaponSlot"]').value = slot;
    $('[data-game="weaponType"]').value = type;
    schedulePreview();
  });
  showWeapon();
}

// ---- screen and backdrop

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
  drawFrame();
  drawBoxes();
  placeRadarOutline();
}

function setScreen(width, height) {
  state.screen = [Math.min(4096, Math.max(1, width | 0)), Math.min(4096, Math.max(1, height | 0))];
  $('#screen-width').value = state.screen[0];
  $('#screen-height').value = state.screen[1];
  state.widgets = [];
  lastFrame = null;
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
  $('#boxes').addEventListener('pointerdown', onStagePointerDown);
  $('#boxes').addEventListener('keydown', (event) => nudge(event, state.selected));
  window.addEventListener('resize', layoutStage);
}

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
  showProblems(answer);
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
    return;
  }
  state.loaded = Object.assign({}, state.values);
  refreshPanel();
  showEditState();
  setStatus(answer.message);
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
    const inField = event.target.matches && event.target.matches('input[type=text], input[type=number]');
    if (key === 'z' && !event.shiftKey && !inField) { event.preventDefault(); undo(); }
    else if ((key === 'y' || (key === 'z' && event.shiftKey)) && !inField) { event.preventDefault(); redo(); }
    else if (key === 's') { event.preventDefault(); $('#save').click(); }
  });
}

wireView();
wireGame();
wireActions();
layoutStage();
// The first preview is asked for with the settings, not after them: it draws the file as loaded.
schedulePreview();
load('/api/settings', undefined, true);
