// A frame as the editor sends it (sim/editor/frame_answer.h): the head's JSON line, then the
// pieces' pixels, raw, with nothing to decode; on the frames' stream a piece the frame before
// held alike comes without them ("kept") and takes the frame before's.
export function frameOf(bytes, before = null) {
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
