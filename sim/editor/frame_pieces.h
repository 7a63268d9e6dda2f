// The preview's frame cut into the pieces where widgets drew: the page lays them over a
// transparent frame. A whole 1920 × 1080 frame is 8 MB of pixels; the pieces are a small part
// of it, small enough to send as they are (sim/editor/frame_answer.h).
#pragma once

#include <cstdint>
#include <vector>

#include "sim/editor/widget_boxes.h"
#include "sim/play/snapshot_renderer.h"
#include "sim/render/image.h"

// A piece's pixels, [x0, x1) × [y0, y1) of the frame.
struct DrawnPiece {
  int32_t x0, y0, x1, y1;
  Image pixels;
};

// Where the pieces may lie beyond the screen's edges, in pixels on each side: what the module drew
// off the screen, which the game never shows, for the editor to show apart.
struct ScreenMargin {
  int32_t x = 0;
  int32_t y = 0;
};

// The pieces of the last frame (width × height, and the margin around it) covering the widgets'
// boxes, with overlapping boxes merged until no two pieces overlap. Each piece is composited
// alone where the frame allows, else cut from the whole frame (composited once, without the
// margin).
std::vector<DrawnPiece> CutDrawnPieces(const SnapshotRenderer& frame,
                                       const std::vector<WidgetBox>& boxes, int32_t width,
                                       int32_t height, ScreenMargin margin = {});
