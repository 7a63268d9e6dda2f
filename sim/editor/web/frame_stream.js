// The frames' stream (sim/editor/frame_stream.h): one WebSocket on which each preview body is
// answered with its frame, without the cost of a request of its own. While it is not open, and
// for a message it lost, frames are asked for by POST /api/preview.
import {answerOf, send, TOKEN} from './server.js';
import {frameOf} from './frame_decode.js';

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

async function askStream(body) {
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
}

// A frame, or the editor's refusal as JSON; EditorLost (server.js) when no editor answers.
export async function askFrame(body) {
  if (socketOpen && !waiting) {
    try {
      return await askStream(body);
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
