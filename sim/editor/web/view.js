// The screen's size and the stage's backdrop.
import {$} from './dom.js';
import * as state from './state.js';
import {dropFrame, drawFrame, schedulePreview} from './preview.js';
import {drawBoxes, measureStage, measuredWidth, placeRadarOutline, scale} from './stage.js';

const BACKDROP_CELL = 32;  // the neutral backdrop's checker, in screen pixels

let backdrop = null;  // the dropped screenshot's object URL

export function layoutStage() {
  const stage = $('#stage');
  const [width, height] = state.screen();
  stage.style.aspectRatio = width + ' / ' + height;
  measureStage();
  const cell = BACKDROP_CELL * scale();
  if (!backdrop) {
    stage.style.backgroundImage =
      'conic-gradient(#747474 25%, #646464 0 50%, #747474 0 75%, #646464 0)';
    stage.style.backgroundSize = (2 * cell) + 'px ' + (2 * cell) + 'px';
  } else {
    stage.style.backgroundImage = 'url("' + backdrop + '")';
    stage.style.backgroundSize = '100% 100%';
  }
  drawFrame();
  drawBoxes();
  placeRadarOutline();
}

function setScreen(width, height) {
  const largest = Number($('#screen-width').max);  // the server's limit, filled into the page
  const side = (n) => Math.min(largest, Math.max(1, n | 0));
  state.setScreen([side(width), side(height)]);
  $('#screen-width').value = state.screen()[0];
  $('#screen-height').value = state.screen()[1];
  dropFrame();
  layoutStage();
  schedulePreview();
}

function setBackdrop(url) {
  if (backdrop) URL.revokeObjectURL(backdrop);
  backdrop = url;
  layoutStage();
}

export function wireView() {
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
  stage.addEventListener('dragover', (event) => {
    event.preventDefault();
    stage.classList.add('dropping');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dropping'));
  stage.addEventListener('drop', (event) => {
    event.preventDefault();
    stage.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file && file.type.startsWith('image/')) setBackdrop(URL.createObjectURL(file));
  });
  $('#backdrop-clear').addEventListener('click', () => setBackdrop(null));
  // Whatever changes the stage's size (the window, the panel beside it) lays it out again.
  new ResizeObserver(() => {
    if (stage.clientWidth !== measuredWidth()) layoutStage();
  }).observe(stage);
}
