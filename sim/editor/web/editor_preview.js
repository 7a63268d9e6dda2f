// The layout editor's preview: the latest values sent, one request at a time, and each frame
// drawn unless a newer one is shown already. A frame comes as raw pixels
// (sim/editor/frame_answer.h): they go into the page's canvas with nothing to decode.
'use strict';

let previewInFlight = false;
let previewPending = false;
let previewSent = 0;     // the number of the last request sent
let previewDone = 0;     // the number of the last request answered and dealt with
let frameShown = 0;      // the number of the request whose frame is shown
let lastFrame = null;    // {width, height, pieces: [{x, y, width, height, canvas}]}

function previewBody() {
  return {
    values: state.values,
    game: gameState(),
    screen: state.screen,
    moneyChange: Math.trunc(Number($('#money-change').value) || 0),
  };
}

// Only one preview is asked for at a time; while it is drawn, later changes wait, and only the
// latest of them is sent next, as soon as an answer is in.
function schedulePreview() {
  if (previewInFlight) {
    previewPending = true;
    return;
  }
  previewInFlight = true;
  previewPending = false;
  scheduleCheck();
  const number = ++previewSent;
  askFrame(previewBody()).then((answer) => {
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

// The frames' stream (sim/editor/frame_stream.h): one WebSocket on which each preview body is
// answered with its frame, without the cost of a request of its own. While it is not open, and
// for a message it lost, frames are asked for by POST /api/preview.
const FRAME_PROTOCOL = 'velomark-frames';
let frameSocket = null;
let frameSocketOpen = false;
let frameWaiting = null;  // {resolve, reject} of the message sent

function openFrameSocket() {
  const socket = new WebSocket('ws://' + location.host + '/api/frames', [FRAME_PROTOCOL, TOKEN]);
  socket.binaryType = 'arraybuffer';
  socket.onopen = () => { frameSocketOpen = true; };
  socket.onmessage = (event) => {
    const waiting = frameWaiting;
    frameWaiting = null;
    if (waiting) waiting.resolve(event.data);
  };
  socket.onclose = () => {
    frameSocket = null;
    frameSocketOpen = false;
    if (frameWaiting) frameWaiting.reject(new Error('the frames\' stream closed'));
    frameWaiting = null;
  };
  frameSocket = socket;
}

// A frame: the head's JSON line, then the pieces' pixels; a refusal comes as JSON.
async function askFrame(body) {
  if (!frameSocket) openFrameSocket();
  if (frameSocketOpen && !frameWaiting) {
    try {
      const data = await new Promise((resolve, reject) => {
        frameWaiting = {resolve, reject};
        frameSocket.send(JSON.stringify(body));
      });
      if (typeof data !== 'string') return frameOf(new Uint8Array(data));
      const refusal = JSON.parse(data);
      refusal.status = 400;
      return refusal;
    } catch (error) {
      // Asked for again below.
    }
  }
  const response = await send('/api/preview', body);
  if (response.status !== 200) return answerOf(response);
  return frameOf(new Uint8Array(await response.arrayBuffer()));
}

function frameOf(bytes) {
  const end = bytes.indexOf(10);
  let frame = null;
  try {
    frame = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end < 0 ? 0 : end)));
  } catch (error) {
    frame = null;
  }
  if (!frame || end + 1 + frame.pixelBytes !== bytes.length) {
    return {status: 0, error: 'the editor sent a broken frame'};
  }
  frame.status = 200;
  frame.bytes = bytes;
  frame.pixelsAt = end + 1;
  return frame;
}

// Each piece's pixels put into a canvas of its own, for drawFrame to scale.
function pieceCanvases(frame) {
  let at = frame.pixelsAt;
  return frame.pieces.map((piece) => {
    const length = piece.width * piece.height * 4;
    const pixels = new Uint8ClampedArray(frame.bytes.buffer, at, length);
    at += length;
    const canvas = new OffscreenCanvas(piece.width, piece.height);
    canvas.getContext('2d').putImageData(new ImageData(pixels, piece.width, piece.height), 0, 0);
    return {x: piece.x, y: piece.y, width: piece.width, height: piece.height, canvas};
  });
}

// Shows the frame unless a newer one is shown already.
function showPreview(frame, number) {
  if (number <= frameShown) return;
  frameShown = number;
  lastFrame = {width: frame.width, height: frame.height, pieces: pieceCanvases(frame)};
  drawFrame();
  state.widgets = frame.widgets;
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
    context.drawImage(piece.canvas, piece.x * kx, piece.y * ky, piece.width * kx,
                      piece.height * ky);
  }
}

