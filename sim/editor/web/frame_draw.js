// The frame on the stage's canvas: each piece's pixels in a canvas of its own, scaled onto the
// stage's, each screen pixel a sharp block; the stage holds the screen and its margin.
import {$} from './dom.js';
import * as state from './state.js';

let lastFrame = null;  // {width, height, margin, pieces: [{x, y, width, height, pixels, canvas}]}
let context = null;    // the frame canvas', once a frame has been drawn in it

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

// The first frame the editor served with the page (sim/editor/first_view.h), until the page's own
// frame is drawn or the screen changes.
function dropFirstFrame() { document.getElementById('first-frame')?.remove(); }

// The frame, drawn now.
export function showFrame(frame) {
  dropFirstFrame();
  lastFrame = {width: frame.width, height: frame.height, margin: state.margin(),
               pieces: pieceCanvases(frame)};
  drawFrame();
}

// The frame shown's size, for the page's watchers.
export const frameSize = () => ({width: lastFrame?.width, height: lastFrame?.height,
                                 margin: lastFrame?.margin});

// No frame until the next one: the screen's size changed.
export function dropFrame() {
  lastFrame = null;
  dropFirstFrame();
}

// The frame at the stage's own size in device pixels. Until the first frame comes the canvas is
// left blank as the page made it: sized to the stage and cleared, it would cost the page's first
// paint a canvas as large as the stage, and the first frame waits for that paint.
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
