// The preview's scheduling: the latest values sent, one request at a time, and each frame shown
// unless a newer one is shown already. The frames come over the stream (frame_stream.js) and are
// drawn by frame_draw.js.
import {$} from './dom.js';
import {editorStopped} from './connection.js';
import {failed} from './failures.js';
import {askFrame} from './frame_stream.js';
import {frameSize, showFrame} from './frame_draw.js';
import * as state from './state.js';
import {drawBoxes} from './stage.js';
import {setStatus, statusText} from './status.js';

let inFlight = false;
let pending = false;
let sent = 0;        // the number of the last request sent
let done = 0;        // the number of the last request answered and dealt with
let shown = 0;       // the number of the request whose frame is shown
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
  }).catch((error) => {
    // Not answered: the values are sent again when the editor answers.
    inFlight = false;
    pending = true;
    failed(error);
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

// Shows the frame unless a newer one is shown already.
function showPreview(frame, number) {
  if (number <= shown) return;
  shown = number;
  showFrame(frame);
  state.takeWidgets(frame.widgets);
  drawBoxes();
  // Marks the new frame for whoever watches the page.
  $('#frame').dataset.frame = number;
}

// The frame shown: its number and size, for the page's watchers.
export const frameShown = () => ({number: shown, ...frameSize()});
