// The game state the layout editor's preview is drawn in, and the preview's states as presets.
'use strict';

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

