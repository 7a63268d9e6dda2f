// The answer to a preview request, made for the page to show at once: one line of JSON, then the
// pieces' pixels as they are. Decoding PNG pieces in the browser took longer than the server took
// to draw them; raw pixels go straight into the page's canvas.
//
//   {"width": W, "height": H, "widgets": [{"name", "x0", "y0", "x1", "y1"}, ...],
//    "pieces": [{"x", "y", "width", "height"}, ...], "pixelBytes": N}\n
//   then, piece after piece, width × height pixels, rows from the top, each pixel four bytes:
//   red, green, blue, alpha (straight, not premultiplied). N is the sum of their lengths.
//
// On the frames' stream (frame_stream.h) a piece may also say "kept": true. Its pixels are those
// of the piece at the same place and size in the frame the stream sent before, and none follow
// for it: a drag changes one widget's piece, and at 3840 × 2160 the others' pixels cost the
// browser more than drawing them cost the server.
#pragma once

#include <string>

#include "sim/editor/api_message.h"
#include "sim/editor/editor_session.h"

inline constexpr const char* kFrameContentType = "application/octet-stream";

ApiResponse FrameResponse(const Preview& preview);

// The frame as sent after the frame before (both whole, as FrameResponse makes them; an empty
// before: none) on the same stream, each piece that the frame before held alike marked kept.
std::string FrameSince(const std::string& before, const std::string& frame);
