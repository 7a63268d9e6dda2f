// The page's state, owned here alone: the settings and their players' words as the editor sent
// them, the values as loaded and as edited with the history Undo and Redo walk, the screen, the
// last preview's widget boxes, the check's problems and the selected widget. Other modules read
// it through these functions and change it only through them; whoever must follow the values
// listens with onEdit.

// The screen the page starts on and the part of a screen's side its margin is, as the editor
// served them with the page (sim/editor/first_view.h), which drew the first frame by them.
const firstView = JSON.parse(document.getElementById('first-view').textContent);

const data = {
  settings: [],      // {section, key, kind}
  words: {sections: {}, keys: {}},
  presets: [],
  // What the page shows of the plug-in (sim/editor/page_facts.h): {canvas: [width, height],
  // widgets: [{name, size: [widthKey, heightKey], pieces}], weapons: [{slot, type, label}],
  // gameFields: the game state's fields (sim/editor/game_fields.h)}.
  facts: {canvas: [1, 1], widgets: [], weapons: [], gameFields: []},
  loaded: {},        // "Section.key" -> text, as on disk
  // The file the values were loaded from: the game folder, the file's name, its revision, its
  // bytes (base64) and where each value goes in them.
  file: {folder: '', name: '', revision: '', base64: '', places: {}},
  values: {},        // "Section.key" -> text, as edited
  typed: new Set(),  // keys whose text the player typed: kept as typed
  undo: [],          // earlier values, the latest last
  redo: [],
  editGroup: null,   // edits of one group (a drag, typing in one field) undo as one
  screen: firstView.screen,
  widgets: [],       // the last preview's boxes, in screen pixels: {name, x0, y0, x1, y1}
  check: {problems: [], errors: 0, flagged: []},
  selected: null,    // a widget name
  // A HUD pack being tried, as the editor describes it, with the name of its file; and which HUD
  // the stage shows: 'installed' or 'pack'. Set by pack.js alone (showPack).
  triedPack: null,
  stage: 'installed',
};

const editListeners = [];
const shownListeners = [];

export function fullKey(section, key) { return section + '.' + key; }

// ---- reading

export const settings = () => data.settings;
export const presets = () => data.presets;
export const facts = () => data.facts;
export const widgetFacts = (name) => data.facts.widgets.find((w) => w.name === name);
export const screen = () => data.screen;
// What the stage shows beyond each edge of the screen, in screen pixels: widgets moved off the
// screen stay in sight there, dimmed, without the screen moving on the stage.
export const margin = () => data.screen.map((side) => Math.round(side / firstView.marginParts));
export const widgets = () => data.widgets;
export const widget = (name) => data.widgets.find((w) => w.name === name);
export const selected = () => data.selected;
export const check = () => data.check;
export const isFlagged = (name) => shownCheck().flagged.includes(name);
export const value = (name) => data.values[name];
export const loadedValue = (name) => data.loaded[name];
// The edited values; read only (a request's body).
export const values = () => data.values;
export const file = () => data.file;
export const canUndo = () => data.undo.length > 0 && !showsPackSettings();
export const triedPack = () => data.triedPack;
export const stage = () => data.stage;
// Whether the stage shows a pack's own settings: the panel shows them too, and takes no edit,
// since they are not the player's until installed.
export const showsPackSettings = () =>
  Boolean(data.triedPack && data.stage === 'pack' && data.triedPack.ownLayout);
// The value the stage is drawn with: the pack's while its settings are shown, else as edited.
export const shownValue = (name) =>
  showsPackSettings() ? data.triedPack.values?.[name] : data.values[name];
// The check of what the stage shows.
export const shownCheck = () =>
  showsPackSettings() ? {...data.triedPack.check, flagged: data.triedPack.check.flagged || []}
                      : data.check;
export const canRedo = () => data.redo.length > 0 && !showsPackSettings();

export function sectionWords(section) {
  return data.words.sections[section] || {title: section, note: ''};
}

export function keyWords(section, key) {
  return data.words.keys[fullKey(section, key)] || {label: key, unit: '', note: ''};
}

export function number(name) {
  const parsed = parseFloat(data.values[name]);
  return Number.isFinite(parsed) ? parsed : 0;
}

export const hasUnsavedChanges = () => edits().length > 0;

// The values that differ from those loaded, as [name, text] pairs.
export function changedValues(values, loaded) {
  const keys = new Set([...Object.keys(values), ...Object.keys(loaded)]);
  return [...keys].filter((key) => (values[key] ?? '') !== (loaded[key] ?? ''))
      .map((key) => [key, values[key] ?? '']);
}

// The values edited away from the file as loaded.
export const edits = () => changedValues(data.values, data.loaded);

export const loadedValues = () => data.loaded;

// ---- what the editor sent

// The settings file as loaded: its values, the settings and their words; no history.
export function takeLoaded(answer) {
  data.settings = answer.settings;
  data.words = answer.words;
  data.presets = answer.presets;
  data.facts = answer.page;
  data.loaded = answer.values;
  data.values = {...answer.values};
  data.file = {folder: answer.folder, name: answer.file.split(/[\\/]/).pop(),
               revision: answer.revision, base64: answer.base64, places: answer.places};
  data.typed = new Set();
  data.undo = [];
  data.redo = [];
  data.editGroup = null;
}

// The edited values are now the file's, as the save's answer describes it.
export function markSaved(answer) {
  data.loaded = {...data.values};
  data.file = {...data.file, revision: answer.revision, base64: answer.base64,
               places: answer.places};
}

export function takeCheck(answer) {
  data.check = {problems: answer.problems, errors: answer.errors, flagged: answer.flagged || []};
}

export function takeWidgets(list) { data.widgets = list; }

export function setScreen(size) {
  data.screen = size;
  data.widgets = [];
}

export function setSelected(name) { data.selected = name; }

// The pack tried (null for none) and the HUD the stage shows; whoever follows what the stage
// shows listens with onShown.
export function showPack(pack, stage) {
  data.triedPack = pack;
  data.stage = pack ? stage : 'installed';
  for (const listener of shownListeners) listener();
}

export function onShown(listener) { shownListeners.push(listener); }

// ---- edits: none while the stage shows a pack's settings

export function onEdit(listener) { editListeners.push(listener); }

function snapshot() { return {values: {...data.values}, typed: new Set(data.typed)}; }

// Starts an edit: the values before it go on the undo list, unless the edit continues the group
// of the one before (the same drag, typing on in the same field).
function beginEdit(group) {
  if (group === undefined || group !== data.editGroup) {
    data.undo.push(snapshot());
    data.redo = [];
  }
  data.editGroup = group;
}

function edited() {
  for (const listener of editListeners) listener();
}

// Ends the group of edits if it is the one going on (any, without a group): the next edit
// undoes apart.
export function endGroup(group) {
  if (group === undefined || data.editGroup === group) data.editGroup = null;
}

// A value the player typed: kept exactly as typed.
export function typeValue(name, text, group) {
  if (showsPackSettings()) return;
  beginEdit(group);
  data.values[name] = text;
  data.typed.add(name);
  edited();
}

// Values the page chose whole (a colour picked): kept as given.
export function setTexts(entries, group) {
  if (showsPackSettings()) return;
  beginEdit(group);
  for (const [name, text] of entries) data.values[name] = text;
  edited();
}

// The number of decimal places the file wrote a key's number with; one for a new key.
function decimalsOf(name) {
  const text = data.typed.has(name) ? data.values[name] : data.loaded[name];
  if (text === undefined) return 1;
  const match = /^\s*[-+]?\d*(?:\.(\d*))?/.exec(text);
  return match && match[1] !== undefined ? match[1].length : 0;
}

// Numbers the page worked out (a drag, a nudge), written in the style of the file's own.
export function setNumbers(entries, group) {
  if (showsPackSettings()) return;
  beginEdit(group);
  for (const [name, worked] of entries) {
    data.values[name] = worked.toFixed(decimalsOf(name));
    data.typed.delete(name);
  }
  edited();
}

export function revert() {
  if (showsPackSettings()) return;
  beginEdit();
  data.values = {...data.loaded};
  data.typed = new Set();
  edited();
}

function walk(from, to) {
  if (from.length === 0 || showsPackSettings()) return;
  to.push(snapshot());
  const saved = from.pop();
  data.values = saved.values;
  data.typed = saved.typed;
  data.editGroup = null;
  edited();
}

export function undo() { walk(data.undo, data.redo); }
export function redo() { walk(data.redo, data.undo); }
