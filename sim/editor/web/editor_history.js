// The layout editor's edits: the history that Undo and Redo walk, the status line and the
// numbers written in the file's own style.
'use strict';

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

function snapshot() {
  return {values: Object.assign({}, state.values), typed: new Set(state.typed)};
}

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

// The preview is asked for first: the panel is brought up to date while the server draws.
function afterEdit() {
  schedulePreview();
  refreshPanel();
  showEditState();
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

