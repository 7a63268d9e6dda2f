// The preview's frame cut into the pieces where widgets drew, each encoded as a PNG: the page
// lays them over a transparent frame. Encoding a whole 1920 × 1080 frame would take most of the
// time of an edit; the pieces are a small part of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/editor/widget_boxes.h"
#include "sim/play/snapshot_renderer.h"
#include "sim/render/image.h"

// A piece of the frame as a PNG: the pixels of [x, x + width) × [y, y + height).
struct FramePiece {
  int32_t x, y, width, height;
  std::string png;
};

// A piece's pixels, [x0, x1) × [y0, y1) of the frame, before encoding.
struct DrawnPiece {
  int32_t x0, y0, x1, y1;
  Image pixels;
};

// The pieces of the last frame (width × height) covering the widgets' boxes inside it, with
// overlapping boxes merged until no two pieces overlap. Each piece is composited alone where
// the frame allows, else cut from the whole frame (composited once).
std::vector<DrawnPiece> CutDrawnPieces(const SnapshotRenderer& frame,
                                       const std::vector<WidgetBox>& boxes, int32_t width,
                                       int32_t height);

// The pieces as PNG files; throws SimError when one cannot be encoded.
std::vector<FramePiece> EncodePieces(const std::vector<DrawnPiece>& pieces);
