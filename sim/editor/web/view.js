// The screen's size and the stage's backdrop (a picture dropped on the page, dropped.js).
import {$} from './dom.js';
import * as state from './state.js';
import {dropFrame, drawFrame} from './frame_draw.js';
import {schedulePreview} from './preview.js';
import {drawBoxes, measureStage, measuredWidth, placeRadarOutline, scale} from './stage.js';

const BACKDROP_CELL = 32;  // the neutral backdrop's checker, in screen pixels

let backdrop = null;  // the dropped screenshot's object URL

// The stage holds the screen with its margin all round; the screen's place on it is set in
// fractions of the stage, so that it holds whatever size the stage takes.
export function layoutStage() {
  const stage = $('#stage');
  const [width, height] = state.screen();
  const [mx, my] = state.margin();
  const [across, down] = [width + 2 * mx, height + 2 * my];
  stage.style.aspectRatio = across + ' / ' + down;
  measureStage();
  const place = {left: (100 * mx / across) + '%', top: (100 * my / down) + '%',
                 width: (100 * width / across) + '%', height: (100 * height / down) + '%'};
  const screen = $('#screen-area');
  Object.assign(screen.style, place);
  Object.assign($('#screen-edge').style, place);
  const cell = BACKDROP_CELL * scale();
  if (!backdrop) {
    screen.style.backgroundImage =
      'conic-gradient(#747474 25%, #646464 0 50%, #747474 0 75%, #646464 0)';
    screen.style.backgroundSize = (2 * cell) + 'px ' + (2 * cell) + 'px';
  } else {
    screen.style.backgroundImage = 'url("' + backdrop + '")';
    screen.style.backgroundSize = '100% 100%';
  }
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
