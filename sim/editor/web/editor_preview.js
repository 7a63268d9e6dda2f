// The layout editor's preview: the latest values sent, one request at a time, and each frame
// decoded off the main thread and drawn unless a newer one is shown already.
'use strict';

let previewInFlight = false;
let previewPending = false;
let previewSent = 0;     // the number of the last request sent
let previewDone = 0;     // the number of the last request answered and dealt with
let frameShown = 0;      // the number of the request whose frame is shown
let lastFrame = null;    // {width, height, pieces: [{x, y, width, height, bitmap}]}

function previewBody() {
  return {
    values: state.values,
    game: gameState(),
    screen: state.screen,
    moneyChange: Math.trunc(Number($('#money-change').value) || 0),
  };
}

// Only one preview is asked for at a time; while it is drawn, later changes wait, and only the
// latest of them is sent next. The next request leaves as soon as an answer is in, while the
// answer's pictures are still being decoded.
function schedulePreview() {
  if (previewInFlight) {
    previewPending = true;
    return;
  }
  previewInFlight = true;
  previewPending = false;
  const number = ++previewSent;
  api('/api/preview', previewBody()).then((answer) => {
    previewInFlight = false;
    if (previewPending) schedulePreview();
    if (answer.status !== 200) {
      showPreviewTrouble(answer.error);
      return undefined;
    }
    showPreviewTrouble('');
    return showPreview(answer, number);
  }).catch((error) => {
    previewInFlight = false;
    showPreviewTrouble('the editor does not answer: ' + error);
  }).finally(() => { previewDone = Math.max(previewDone, number); });
}

// Whether every preview asked for has been answered and shown (or dropped as stale).
function previewIdle() {
  return !previewInFlight && !previewPending && previewDone === previewSent;
}

// A failed preview says why in the status line until a preview succeeds again.
let previewTrouble = '';
function showPreviewTrouble(words) {
  if (words) setStatus(words, true);
  else if (previewTrouble && $('#status').textContent === previewTrouble) setStatus('');
  previewTrouble = words;
}

function bytesOf(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// Decodes the frame's pieces off the main thread; a frame older than the one shown is dropped.
async function showPreview(answer, number) {
  const bitmaps = await Promise.all(answer.pieces.map(
    (piece) => createImageBitmap(new Blob([bytesOf(piece.png)], {type: 'image/png'}))));
  if (number <= frameShown) {
    for (const bitmap of bitmaps) bitmap.close();
    return;
  }
  frameShown = number;
  if (lastFrame) for (const piece of lastFrame.pieces) piece.bitmap.close();
  lastFrame = {
    width: answer.width,
    height: answer.height,
    pieces: answer.pieces.map((piece, i) => ({x: piece.x, y: piece.y, width: piece.width,
                                              height: piece.height, bitmap: bitmaps[i]})),
  };
  drawFrame();
  state.widgets = answer.widgets;
  showProblems(answer);
  drawBoxes();
  // Marks the new frame for whoever watches the page.
  $('#frame').dataset.frame = number;
}

// The frame at the stage's own size in device pixels, each screen pixel a sharp block.
function drawFrame() {
  const canvas = $('#frame');
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
  const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.clearRect(0, 0, width, height);
  if (!lastFrame) return;
  const kx = width / lastFrame.width;
  const ky = height / lastFrame.height;
  for (const piece of lastFrame.pieces) {
    context.drawImage(piece.bitmap, piece.x * kx, piece.y * ky, piece.width * kx,
                      piece.height * ky);
  }
}

