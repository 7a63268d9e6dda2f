// The layout editor's settings panel: a control per setting in the players' words, and the
// check's problems beside them.
'use strict';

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
  input.addEventListener('blur', () => {
    if (state.editGroup === 'type ' + name) state.editGroup = null;
  });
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
    state.rows.push(row);
    fieldset.append(row.element);
  }
  refreshPanel(true);
}

// Brings the controls up to the values: only the rows whose values changed since they were last
// shown, or every row (after loading or saving, when what counts as changed moves too). Touching
// no more of the page than an edit changed keeps a drag's page work small.
function refreshPanel(everyRow) {
  let radarMoved = everyRow;
  for (const row of state.rows) {
    const shown = row.keys.map((key) => state.values[key] ?? '');
    if (!everyRow && row.shown && shown.every((value, i) => value === row.shown[i])) continue;
    row.shown = shown;
    row.refresh();
    const changed = row.keys.some((key, i) => shown[i] !== (state.loaded[key] ?? ''));
    row.element.classList.toggle('changed', changed);
    if (row.setting.section === 'Radar') radarMoved = true;
  }
  if (radarMoved) placeRadarOutline();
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

