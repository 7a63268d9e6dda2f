// The layout editor's screen size and backdrop.
'use strict';

function layoutStage() {
  const stage = $('#stage');
  stage.style.aspectRatio = state.screen[0] + ' / ' + state.screen[1];
  stageWidth = stage.clientWidth;
  const cell = BACKDROP_CELL * scale();
  if (!state.backdrop) {
    stage.style.backgroundImage =
      'conic-gradient(#747474 25%, #646464 0 50%, #747474 0 75%, #646464 0)';
    stage.style.backgroundSize = (2 * cell) + 'px ' + (2 * cell) + 'px';
  } else {
    stage.style.backgroundImage = 'url("' + state.backdrop + '")';
    stage.style.backgroundSize = '100% 100%';
  }
  drawFrame();
  drawBoxes();
  placeRadarOutline();
}

function setScreen(width, height) {
  const largest = Number($('#screen-width').max);  // the server's limit, filled into the page
  state.screen = [Math.min(largest, Math.max(1, width | 0)), Math.min(largest, Math.max(1, height | 0))];
  $('#screen-width').value = state.screen[0];
  $('#screen-height').value = state.screen[1];
  state.widgets = [];
  lastFrame = null;
  layoutStage();
  schedulePreview();
}

function wireView() {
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
    if (!file || !file.type.startsWith('image/')) return;
    if (state.backdrop) URL.revokeObjectURL(state.backdrop);
    state.backdrop = URL.createObjectURL(file);
    layoutStage();
  });
  $('#backdrop-clear').addEventListener('click', () => {
    if (state.backdrop) URL.revokeObjectURL(state.backdrop);
    state.backdrop = null;
    layoutStage();
  });
  $('#boxes').addEventListener('pointerdown', onStagePointerDown);
  $('#boxes').addEventListener('keydown', (event) => nudge(event, state.selected));
  // Whatever changes the stage's size (the window, the panel beside it) lays it out again.
  new ResizeObserver(() => {
    if ($('#stage').clientWidth !== stageWidth) layoutStage();
  }).observe($('#stage'));
}

