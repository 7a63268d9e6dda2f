// The answer to a preview request, made for the page to show at once: one line of JSON, then the
// pieces' pixels as they are. Decoding PNG pieces in the browser took longer than the server took
// to draw them; raw pixels go straight into the page's canvas.
//
//   {"width": W, "height": H, "widgets": [{"name", "x0", "y0", "x1", "y1"}, ...],
//    "pieces": [{"x", "y", "width", "height"}, ...], "pixelBytes": N}\n
//   then, piece after piece, width × height pixels, rows from the top, each pixel four bytes:
//   red, green, blue, alpha (straight, not premultiplied). N is the sum of their lengths.
#pragma once

#include "sim/editor/api_message.h"
#include "sim/editor/editor_session.h"

inline constexpr const char* kFrameContentType = "application/octet-stream";

ApiResponse FrameResponse(const Preview& preview);
