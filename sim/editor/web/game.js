// The game state the preview is drawn in, and the preview's states as presets. The fields are
// the editor's list of them (sim/editor/game_fields.h), built when it comes with the settings;
// until then the preview plays their defaults, which the editor writes into the page.
import {$, make} from './dom.js';
import * as state from './state.js';

// The money change is the preview body's own, beside the game state.
const MONEY_CHANGE = 'moneyChange';
// The fields known by an id of their own.
const IDS = {[MONEY_CHANGE]: 'money-change', weaponState: 'reloading'};

const firstGame = JSON.parse($('#first-game').textContent);
let fields = [];  // {row, input, label} in the list's order, once built

// A field's value as the preview's body takes it. A switch over a whole number sends its first
// value when on, 0 when off.
function valueOf({row, input}) {
  if (row.kind !== 'switch') return Math.trunc(Number(input.value) || 0);
  if (!row.on) return input.checked;
  return input.checked ? row.on[0] : 0;
}

function setValue({row, input}, value) {
  if (row.kind !== 'switch') input.value = value ?? 0;
  else if (!row.on) input.checked = Boolean(value);
  else input.checked = row.on.includes(value ?? 0);
}

// The game state and the money change as the preview's body takes them.
export function previewGame() {
  if (!fields.length) return firstGame;
  const preview = {game: {}, moneyChange: 0};
  for (const field of fields) {
    if (field.row.key === MONEY_CHANGE) preview.moneyChange = valueOf(field);
    else preview.game[field.row.key] = valueOf(field);
  }
  return preview;
}

function fieldOf(row) {
  const input = row.kind === 'switch' ? make('input', {type: 'checkbox', checked: row.default})
                                      : make('input', {type: 'number', value: row.default});
  if (row.min !== undefined) input.min = row.min;
  if (row.max !== undefined) input.max = row.max;
  if (IDS[row.key]) input.id = IDS[row.key];
  if (row.key !== MONEY_CHANGE) input.dataset.game = row.key;
  const label = row.kind === 'switch' ? make('label', {}, input, ' ' + row.label)
                                      : make('label', {}, row.label + ' ', input,
                                                 row.after ? ' ' + row.after : '');
  return {row, input, label};
}

// The fields in the list's order around the choice of weapons: the weapon as the game reports it
// beneath the choice, the fields listed before it ahead of the choice.
function buildFields() {
  fields = state.facts().gameFields.map(fieldOf);
  const choice = $('#weapon').closest('label');
  const reported = fields.findIndex((field) => field.row.asReported);
  fields.forEach((field, i) => {
    if (field.row.asReported) $('#game details').append(field.label);
    else if (i < reported) choice.before(field.label);
    else $('#game').append(field.label);
  });
  $('#game').hidden = false;
}

// The weapon choice that gives the slot and type set, or "other".
function showWeapon() {
  const chosen = $('[data-game="weaponSlot"]').value + ',' + $('[data-game="weaponType"]').value;
  const known = [...$('#weapon').options].some((option) => option.value === chosen);
  $('#weapon').value = known ? chosen : 'other';
}

function markPreset(name) {
  for (const button of $('#presets').children) {
    button.setAttribute('aria-pressed', String(button.dataset.preset === name));
  }
}

// A preset sets every field of the game state; what it leaves out is 0 or off.
function applyPreset(preset, changed) {
  for (const field of fields) {
    const key = field.row.key;
    setValue(field, key === MONEY_CHANGE ? preset.moneyChange : preset.game[key]);
  }
  showWeapon();
  markPreset(preset.name);
  changed();
}

// The weapons the plug-in tells apart, each named by what it shows, and "as set below".
function drawWeapons() {
  const other = make('option', {value: 'other', hidden: true, textContent: 'as set below'});
  $('#weapon').replaceChildren(...state.facts().weapons.map(
    (weapon) => make('option', {value: weapon.slot + ',' + weapon.type, textContent: weapon.label})),
  other);
  showWeapon();
}

// The fields, the weapons and the presets, once the editor has sent them; the fields are built
// once, and keep their values when the settings are loaded again.
export function drawGameChoices(changed) {
  if (!fields.length) buildFields();
  drawWeapons();
  $('#presets').replaceChildren(...state.presets().map((preset) => {
    const button = make('button', {
      type: 'button', dataset: {preset: preset.name}, textContent: preset.name.replace(/^\d+ /, ''),
      title: 'the game state of the preview\'s snapshot "' + preset.name + '"'});
    button.addEventListener('click', () => applyPreset(preset, changed));
    return button;
  }));
}

// changed: called whenever the game state changes.
export function wireGame(changed) {
  $('#game').addEventListener('input', (event) => {
    if (!event.target.matches('input')) return;
    markPreset(null);
    showWeapon();
    changed();
  });
  $('#weapon').addEventListener('change', () => {
    const chosen = $('#weapon').value;
    if (chosen === 'other') return;
    const [slot, type] = chosen.split(',');
    $('[data-game="weaponSlot"]').value = slot;
    $('[data-game="weaponType"]').value = type;
    changed();
  });
}
