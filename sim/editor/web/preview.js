// The preview: the latest values sent, one request at a time, and each frame drawn unless a
// newer one is shown already. A frame comes as raw pixels (sim/editor/frame_answer.h): they go
// into the page's canvas with nothing to decode; on the frames' stream, a piece the frame before
// held alike comes without them, and keeps its canvas.
import {$} from './dom.js';
import {editorLost, editorStopped} from './connection.js';
import {answerOf, send, TOKEN} from './server.js';
import * as state from './state.js';
import {drawBoxes} from './stage.js';
import {setStatus, statusText} from './status.js';

let inFlight = false;
let pending = false;
let sent = 0;        // the number of the last request sent
let done = 0;        // the number of the last request answered and dealt with
let shown = 0;       // the number of the request whose frame is shown
let lastFrame = null;  // {width, height, pieces: [{x, y, width, height, canvas}]}
let gameOf = () => ({game: {}, moneyChange: 0});
let firstDone = null;
// Settles once the first preview asked for is shown, or has failed.
export const firstPreview = new Promise((resolve) => { firstDone = resolve; });

// Where the preview's game state comes from (game.js): {game, moneyChange}.
export function previewGameFrom(source) { gameOf = source; }

export function previewBody() {
  const {game, moneyChange} = gameOf();
  return {values: state.values(), revision: state.file().revision || undefined, game,
          screen: state.screen(), margin: state.margin(), moneyChange, stage: state.stage()};
}

// Only one preview is asked for at a time; while it is drawn, later changes wait, and only the
// latest of them is sent next, as soon as an answer is in. While the editor does not answer, the
// latest values wait to be sent when it does.
export function schedulePreview() {
  if (inFlight || editorStopped()) {
    pending = true;
    return;
  }
  inFlight = true;
  pending = false;
  const number = ++sent;
  askFrame(previewBody()).then((answer) => {
    inFlight = false;
    if (pending) schedulePreview();
    if (answer.status !== 200) {
      showTrouble(answer.error);
      return;
    }
    showTrouble('');
    showPreview(answer, number);
  }).catch(() => {
    // Not answered: the values are sent again when the editor answers.
    inFlight = false;
    pending = true;
    editorLost();
  }).finally(() => {
    done = Math.max(done, number);
    firstDone();
  });
}

// Whether every preview asked for has been answered and shown (or dropped as stale).
export function previewIdle() { return !inFlight && !pending && done === sent; }

// A failed preview says why in the status line until a preview succeeds again.
let trouble = '';
function showTrouble(words) {
  if (words) setStatus(words, true);
  else if (trouble && statusText() === trouble) setStatus('');
  trouble = words;
}

// The frames' stream (sim/editor/frame_stream.h): one WebSocket on which each preview body is
// answered with its frame, without the cost of a request of its own. While it is not open, and
// for a message it lost, frames are asked for by POST /api/preview.
const FRAME_PROTOCOL = 'velomark-frames';
let socket = null;
let socketOpen = false;
let waiting = null;  // {resolve, reject} of the message sent
let streamFrame = null;  // the stream's last frame, whose pieces the next one may keep

function openSocket() {
  const opened = new WebSocket('ws://' + location.host + '/api/frames', [FRAME_PROTOCOL, TOKEN]);
  opened.binaryType = 'arraybuffer';
  streamFrame = null;
  opened.onopen = () => { socketOpen = true; };
  opened.onmessage = (event) => {
    const answered = waiting;
    waiting = null;
    if (answered) answered.resolve(event.data);
  };
  opened.onclose = () => {
    socket = null;
    socketOpen = false;
    if (waiting) waiting.reject(new Error('the frames\' stream closed'));
    waiting = null;
  };
  socket = opened;
}

// The stream, as the page's watchers see it.
export const frameStream = {
  open: () => socketOpen,
  close: () => { if (socket) socket.close(); },
};

// A frame: the head's JSON line, then the pieces' pixels; a refusal comes as JSON.
export async function askFrame(body) {
  if (socketOpen && !waiting) {
    try {
      const data = await new Promise((resolve, reject) => {
        waiting = {resolve, reject};
        socket.send(JSON.stringify(body));
      });
      if (typeof data !== 'string') {
        const frame = frameOf(new Uint8Array(data), streamFrame);
        // A frame not understood leaves the server's idea of the page's last frame wrong: a new
        // stream starts from none.
        if (frame.status === 200) streamFrame = frame;
        else socket?.close();
        return frame;
      }
      const refusal = JSON.parse(data);
      refusal.status = 400;
      return refusal;
    } catch (error) {
      // Asked for again below.
    }
  }
  const asked = send('/api/preview', body);
  // The stream is opened after the request that cannot wait for it: the page's first preview.
  if (!socket) openSocket();
  const response = await asked;
  if (response.status !== 200) return answerOf(response);
  return frameOf(new Uint8Array(await response.arrayBuffer()));
}

// The frame's head, each piece with its pixels: those that follow it, or those of the piece the
// frame before (on the stream) held at its place and size, when it says "kept".
function frameOf(bytes, before = null) {
  const broken = {status: 0, error: 'the editor sent a broken frame'};
  const end = bytes.indexOf(10);
  let frame = null;
  try {
    frame = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end < 0 ? 0 : end)));
  } catch (error) {
    frame = null;
  }
  if (!frame || end + 1 + frame.pixelBytes !== bytes.length) return broken;
  let at = end + 1;
  for (const piece of frame.pieces) {
    if (piece.kept) {
      const same = before?.pieces.find((old) => old.x === piece.x && old.y === piece.y &&
                                                old.width === piece.width &&
                                                old.height === piece.height);
      if (!same) return broken;
      piece.pixels = same.pixels;
      continue;
    }
    const length = piece.width * piece.height * 4;
    if (at + length > bytes.length) return broken;
    piece.pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset + at, length);
    at += length;
  }
  frame.status = 200;
  return frame;
}

// Each piece's pixels put into a canvas of its own, for drawFrame to scale. A piece whose pixels
// the frame before showed keeps its canvas as it is. The other canvases of the frame before are
// used again where a piece has the same size, as it has while a widget is moved: a new canvas
// costs the browser far more than putting the pixels into one (at 3840 × 2160, about ten times
// more).
function pieceCanvases(frame) {
  const shown = new Map();  // pixels -> the canvas of the frame before that shows them
  const spare = new Map();  // "width x height" -> the other canvases of the frame before
  for (const piece of lastFrame ? lastFrame.pieces : []) {
    if (frame.pieces.some((next) => next.pixels === piece.pixels)) {
      shown.set(piece.pixels, piece.canvas);
      continue;
    }
    const size = piece.width + 'x' + piece.height;
    spare.set(size, [...(spare.get(size) || []), piece.canvas]);
  }
  return frame.pieces.map((piece) => {
    let canvas = shown.get(piece.pixels);
    if (!canvas) {
      canvas = spare.get(piece.width + 'x' + piece.height)?.pop() ||
               new OffscreenCanvas(piece.width, piece.height);
      canvas.getContext('2d').putImageData(new ImageData(piece.pixels, piece.width, piece.height),
                                           0, 0);
    }
    return {x: piece.x, y: piece.y, width: piece.width, height: piece.height,
            pixels: piece.pixels, canvas};
  });
}

// Shows the frame unless a newer one is shown already.
function showPreview(frame, number) {
  if (number <= shown) return;
  shown = number;
  lastFrame = {width: frame.width, height: frame.height, margin: state.margin(),
               pieces: pieceCanvases(frame)};
  drawFrame();
  state.takeWidgets(frame.widgets);
  drawBoxes();
  // Marks the new frame for whoever watches the page.
  $('#frame').dataset.frame = number;
}

// The frame shown: its number and size, for the page's watchers.
export const frameShown = () => ({number: shown, width: lastFrame?.width,
                                  height: lastFrame?.height, margin: lastFrame?.margin});

// No frame until the next one: the screen's size changed.
export function dropFrame() { lastFrame = null; }

let context = null;  // the frame canvas', once a frame has been drawn in it

// The frame at the stage's own size in device pixels, each screen pixel a sharp block; the stage
// holds the screen and its margin. Until the first frame comes the canvas is left blank as the
// page made it: sized to the stage and cleared, it would cost the page's first paint a canvas as
// large as the stage, and the first frame waits for that paint.
export function drawFrame() {
  if (!lastFrame && !context) return;
  const canvas = $('#frame');
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
  const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
  context ||= canvas.getContext('2d');
  // A canvas given a new size is cleared, and its drawing settings with it.
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  } else {
    context.clearRect(0, 0, width, height);
  }
  context.imageSmoothingEnabled = false;
  if (!lastFrame) return;
  const [mx, my] = lastFrame.margin;
  const kx = width / (lastFrame.width + 2 * mx);
  const ky = height / (lastFrame.height + 2 * my);
  for (const piece of lastFrame.pieces) {
    context.drawImage(piece.canvas, (piece.x + mx) * kx, (piece.y + my) * ky, piece.width * kx,
                      piece.height * ky);
  }
}
