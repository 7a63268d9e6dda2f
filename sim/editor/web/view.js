// The screen's size and the stage's backdrop (a picture dropped on the page, dropped.js).
import {$} from './dom.js';
import * as state from './state.js';
import {dropFrame, drawFrame} from './frame_draw.js';
import {schedulePreview} from './preview.js';
import {drawBoxes, measureStage, measuredWidth, placeRadarOutline} from './stage.js';

let backdrop = null;  // the dropped screenshot's object URL

// The stage holds the screen with its margin all round; the style sheet places the screen on it
// by the sizes set here, in fractions of the stage, so that it holds whatever size the stage
// takes. The editor sets the first screen's as it serves the page.
export function layoutStage() {
  const stage = $('#stage');
  const [width, height] = state.screen();
  const [mx, my] = state.margin();
  stage.style.setProperty('--screen-w', width);
  stage.style.setProperty('--screen-h', height);
  stage.style.setProperty('--margin-x', mx);
  stage.style.setProperty('--margin-y', my);
  measureStage();
  // The neutral backdrop is the style sheet's.
  const screen = $('#screen-area');
  screen.style.backgroundImage = backdrop ? 'url("' + backdrop + '")' : '';
  screen.style.backgroundSize = backdrop ? '100% 100%' : '';
  drawFrame();
  drawBoxes();
  placeRadarOutline();
}

const SIDE_FIELDS = [['#screen-width', 'width'], ['#screen-height', 'height']];

// The side a field gives, or null: whole pixels from 1 to the largest side the editor draws (the
// server's limit, filled into the page as the field's max).
function sideIn(field) {
  const text = field.value.trim();
  const side = Number(text);
  return /^\d+$/.test(text) && side >= 1 && side <= Number(field.max) ? side : null;
}

// A field that gives no side says what it takes, and the screen keeps its size.
function screenFromFields() {
  const sides = SIDE_FIELDS.map(([id]) => sideIn($(id)));
  const wrong = SIDE_FIELDS.filter((field, i) => sides[i] === null);
  for (const [id] of SIDE_FIELDS) {
    $(id).setAttribute('aria-invalid', String(wrong.some(([wrongId]) => wrongId === id)));
  }
  const problem = $('#screen-problem');
  problem.hidden = wrong.length === 0;
  if (wrong.length > 0) {
    problem.textContent = 'The ' + wrong.map(([, name]) => name).join(' and the ') +
      ' take' + (wrong.length === 1 ? 's' : '') + ' whole pixels from 1 to ' +
      $('#screen-width').max + '; the screen stays ' + state.screen().join(' × ') + '.';
    return;
  }
  setScreen(sides[0], sides[1]);
}

function setScreen(width, height) {
  state.setScreen([width, height]);
  $('#screen-width').value = width;
  $('#screen-height').value = height;
  dropFrame();
  layoutStage();
  schedulePreview();
}

// A picture's object URL as the backdrop (dropped.js), or none for the neutral one.
export function setBackdrop(url) {
  if (backdrop) URL.revokeObjectURL(backdrop);
  backdrop = url;
  layoutStage();
}

export function wireView() {
  $('#screen-preset').addEventListener('change', (event) => {
    if (event.target.value === 'custom') return;
    const [w, h] = event.target.value.split('x');
    $('#screen-width').value = w;
    $('#screen-height').value = h;
    screenFromFields();
  });
  for (const [id] of SIDE_FIELDS) {
    $(id).addEventListener('change', () => {
      $('#screen-preset').value = 'custom';
      screenFromFields();
    });
  }
  const stage = $('#stage');
  $('#backdrop-clear').addEventListener('click', () => setBackdrop(null));
  // Whatever changes the stage's size (the window, the panel beside it) lays it out again.
  new ResizeObserver(() => {
    if (stage.clientWidth !== measuredWidth()) layoutStage();
  }).observe(stage);
}
