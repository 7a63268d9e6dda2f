// The settings panel: a control per setting in the players' words, and the check's problems
// beside the key each names. It shows the values the stage is drawn with: while the stage shows
// a tried pack's settings it shows those, read only (they are not the player's to edit until
// installed), and the player's own, as edited, once the stage shows their HUD again.
import {$, make} from './dom.js';
import * as state from './state.js';

const CHANNELS = ['A', 'R', 'G', 'B'];
const CHANNEL_NAMES = {A: 'alpha', R: 'red', G: 'green', B: 'blue'};

let rows = [];  // {setting, element, control, problems, keys, refresh, shown}
const radarListeners = [];

// The id of a setting's control, which its label points at.
export function settingId(section, key) { return 'setting-' + section + '-' + key; }

// Called whenever a [Radar] value shows changed (the stage's outline follows it).
export function onRadarChange(listener) { radarListeners.push(listener); }

function channel(text) {
  const parsed = parseInt(text, 10);
  return Number.isNaN(parsed) ? 0 : parsed & 0xff;
}

function hex2(byte) { return byte.toString(16).padStart(2, '0'); }

function switchControl(row, section, key) {
  const name = state.fullKey(section, key);
  const box = make('input', {type: 'checkbox', id: settingId(section, key), dataset: {key: name}});
  box.addEventListener('change', () => state.typeValue(name, box.checked ? 'true' : 'false'));
  row.control.append(box);
  row.refresh = () => { box.checked = state.shownValue(name) === 'true'; };
}

function numberControl(row, section, key) {
  const name = state.fullKey(section, key);
  const group = 'type ' + name;
  const input = make('input', {type: 'text', inputMode: 'decimal', id: settingId(section, key),
                               dataset: {key: name}});
  input.addEventListener('input', () => state.typeValue(name, input.value.trim(), group));
  input.addEventListener('blur', () => state.endGroup(group));
  row.control.append(input);
  row.refresh = () => {
    const text = state.shownValue(name) ?? '';
    if (input.value.trim() !== text) input.value = text;
  };
}

function colourControl(row, section, stem) {
  const key = (c) => state.fullKey(section, stem + c);
  const swatchColour = make('span');
  const swatch = make('div', {className: 'swatch'}, swatchColour);
  const id = settingId(section, stem);
  const picker = make('input', {type: 'color', id, title: 'colour'});
  const alpha = make('input', {type: 'range', min: 0, max: 255,
                               title: 'opacity: 0 invisible, 255 opaque',
                               attributes: {'aria-label': 'opacity'}});
  const fields = {};
  for (const c of CHANNELS) {
    const field = make('input', {type: 'text', className: 'channel',
                                 title: CHANNEL_NAMES[c] + ' (' + stem + c + ')',
                                 dataset: {key: key(c)}});
    field.addEventListener('input',
                           () => state.typeValue(key(c), field.value.trim(), 'type ' + key(c)));
    fields[c] = field;
  }
  picker.addEventListener('input', () => {
    const rgb = picker.value;
    state.setTexts([['R', 1], ['G', 3], ['B', 5]].map(
      ([c, at]) => [key(c), String(parseInt(rgb.slice(at, at + 2), 16))]), 'colour ' + id);
  });
  alpha.addEventListener('input', () => state.setTexts([[key('A'), alpha.value]], 'alpha ' + id));
  for (const control of [picker, alpha]) control.addEventListener('change', () => state.endGroup());
  row.control.append(swatch, picker, alpha, ...CHANNELS.map((c) => fields[c]));
  row.refresh = () => {
    const text = (c) => state.shownValue(key(c)) ?? '';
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
  if (setting.kind !== 'colour') return [state.fullKey(setting.section, setting.key)];
  return CHANNELS.map((c) => state.fullKey(setting.section, setting.key + c));
}

function sectionFieldset(section) {
  const words = state.sectionWords(section);
  const fieldset = make('fieldset', {dataset: {section}},
                        make('legend', {}, words.title, make('code', {}, ' [' + section + ']')));
  if (words.note) fieldset.append(make('p', {className: 'section-note'}, words.note));
  return fieldset;
}

function settingRow(setting) {
  const {section, key, kind} = setting;
  const words = state.keyWords(section, key);
  const label = make('label', {htmlFor: settingId(section, key)}, make('span', {}, words.label),
                     make('code', {}, kind === 'colour' ? key + 'A/R/G/B' : key));
  const control = make('div', {className: 'control'});
  const problems = make('ul', {className: 'problems'});
  const element = make('div', {className: 'setting'}, label, control,
                       make('div', {className: 'about'}, words.note), problems);
  const row = {setting, element, control, problems, keys: keysOf(setting), refresh: () => {}};
  if (kind === 'switch') switchControl(row, section, key);
  else if (kind === 'number') numberControl(row, section, key);
  else colourControl(row, section, key);
  if (words.unit) control.append(make('span', {className: 'unit'}, words.unit));
  return row;
}

export function buildPanel() {
  const panel = $('#settings');
  panel.textContent = '';
  panel.append(make('p', {id: 'panel-note', hidden: true}));
  rows = [];
  let fieldset = null;
  for (const setting of state.settings()) {
    if (!fieldset || fieldset.dataset.section !== setting.section) {
      fieldset = sectionFieldset(setting.section);
      panel.append(fieldset);
    }
    const row = settingRow(setting);
    rows.push(row);
    fieldset.append(row.element);
  }
  refreshPanel(true);
}

// Brings the controls up to the values: only the rows whose values changed since they were last
// shown, or every row (after loading or saving, when what counts as changed moves too). Touching
// no more of the page than an edit changed keeps a drag's page work small.
export function refreshPanel(everyRow) {
  let radarMoved = everyRow;
  const own = !state.showsPackSettings();
  for (const row of rows) {
    const shown = row.keys.map((key) => state.shownValue(key) ?? '');
    if (!everyRow && row.shown && shown.every((text, i) => text === row.shown[i])) continue;
    row.shown = shown;
    row.refresh();
    const changed = own && row.keys.some((key, i) => shown[i] !== (state.loadedValue(key) ?? ''));
    row.element.classList.toggle('changed', changed);
    if (row.setting.section === 'Radar') radarMoved = true;
  }
  if (radarMoved) for (const listener of radarListeners) listener();
}

// Whose settings the panel shows: the player's, to edit, or the tried pack's, read only.
export function showWhose() {
  const packs = state.showsPackSettings();
  const note = $('#panel-note');
  note.hidden = !packs;
  note.textContent = packs ? 'These are the pack\'s settings, shown read only: they are not ' +
    'yours until you install its layout. Show your HUD to edit your own.' : '';
  for (const fieldset of $('#settings').querySelectorAll('fieldset')) fieldset.disabled = packs;
  refreshPanel(true);
  showProblems();
}

// Each of the check's problems beside the control of the key it names, in the check's words.
export function showProblems() {
  const {problems, errors} = state.shownCheck();
  for (const row of rows) row.problems.textContent = '';
  const general = $('#general-problems');
  general.textContent = '';
  for (const problem of problems) {
    const item = make('li', {className: problem.warning ? 'warning' : 'error'}, problem.text);
    const row = problem.key && rows.find((r) => r.keys.includes(problem.key));
    (row ? row.problems : general).append(item);
  }
  const blocking = $('#blocking');
  blocking.hidden = errors === 0;
  blocking.textContent = errors === 0 ? '' :
    'The plug-in would not start with these settings: ' + errors +
    (errors === 1 ? ' error' : ' errors') + ' (shown beside the settings).';
}

// Brings a section's settings into view in the panel, and its first problem too where one
// stands further down: what a selected widget is set by, and what is wrong with it.
export function revealSection(section) {
  const panel = $('#settings');
  const fieldset = panel.querySelector('fieldset[data-section="' + section + '"]');
  if (!fieldset) return;
  const below = (element) => element.getBoundingClientRect().top -
                             panel.getBoundingClientRect().top + panel.scrollTop;
  const GAP = 4;  // page pixels left above the section's legend
  let top = below(fieldset.querySelector('legend')) - GAP;
  const problem = fieldset.querySelector('.problems li');
  if (problem) {
    const bottom = below(problem) + problem.offsetHeight;
    if (bottom > top + panel.clientHeight) top = bottom - panel.clientHeight;
  }
  panel.scrollTop = Math.max(0, top);
}
