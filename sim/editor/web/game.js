// The game state the preview is drawn in, and the preview's states as presets.
import {$, make} from './dom.js';
import * as state from './state.js';

const RELOADING = 2;
const RELOADING_STATES = [2, 3];

function gameState() {
  const game = {};
  for (const input of document.querySelectorAll('[data-game]')) {
    if (input.type === 'checkbox') game[input.dataset.game] = input.checked;
    else game[input.dataset.game] = Math.trunc(Number(input.value) || 0);
  }
  game.weaponState = $('#reloading').checked ? RELOADING : 0;
  return game;
}

// The game state and the money change as the preview's body takes them.
export function previewGame() {
  return {game: gameState(), moneyChange: Math.trunc(Number($('#money-change').value) || 0)};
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
  for (const input of document.querySelectorAll('[data-game]')) {
    const given = preset.game[input.dataset.game];
    if (input.type === 'checkbox') input.checked = Boolean(given);
    else input.value = given ?? 0;
  }
  $('#reloading').checked = RELOADING_STATES.includes(preset.game.weaponState ?? 0);
  $('#money-change').value = preset.moneyChange;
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

// The readings that fill a gauge or a row, as the plug-in measures them: in the fields' words and
// as their largest values.
function showScales() {
  const facts = state.facts();
  for (const text of document.querySelectorAll('[data-fact]')) {
    text.textContent = facts[text.dataset.fact];
  }
  for (const field of document.querySelectorAll('[data-fact-max]')) {
    field.max = facts[field.dataset.factMax];
  }
}

// The weapons, the scales and the presets, once the editor has sent them.
export function drawGameChoices(changed) {
  drawWeapons();
  showScales();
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
  for (const input of document.querySelectorAll('#game input')) {
    input.addEventListener('input', () => {
      markPreset(null);
      showWeapon();
      changed();
    });
  }
  $('#weapon').addEventListener('change', () => {
    const chosen = $('#weapon').value;
    if (chosen === 'other') return;
    const [slot, type] = chosen.split(',');
    $('[data-game="weaponSlot"]').value = slot;
    $('[data-game="weaponType"]').value = type;
    changed();
  });
  showWeapon();
}
