/*
 * Cuts a preview frame into the areas where widgets drew. DrawnAreas clamps each widget box to the
 * screen plus its margin, drops empty boxes and merges overlapping ones. CutDrawnPieces then asks
 * the renderer for each area alone; when the renderer refuses, it falls back to one whole render
 * cut to the screen.
 */
#include "sim/editor/frame_pieces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

struct Area {
  int32_t x0, y0, x1, y1;
};

bool Overlap(const Area& a, const Area& b) {
  // Edges are half-open, so boxes that only touch, such as [0,10) and [10,20), do not overlap and
  // stay apart.
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

Area Clamped(const Area& area, const Area& bounds) {
  return {std::clamp(area.x0, bounds.x0, bounds.x1), std::clamp(area.y0, bounds.y0, bounds.y1),
          std::clamp(area.x1, bounds.x0, bounds.x1), std::clamp(area.y1, bounds.y0, bounds.y1)};
}

// The widgets' boxes inside the bounds, overlapping ones merged until none overlap.
std::vector<Area> DrawnAreas(const std::vector<WidgetBox>& boxes, const Area& bounds) {
  std::vector<Area> areas;
  for (const WidgetBox& box : boxes) {
    const Area area = Clamped({box.x0, box.y0, box.x1, box.y1}, bounds);
    // A box lying wholly outside the bounds clamps to zero width or height and is dropped here.
    if (area.x0 < area.x1 && area.y0 < area.y1) areas.push_back(area);
  }
  // The scan restarts after every merge, because the grown area may now overlap one already
  // passed. Each merge removes one area, so the loop ends. For example, [0,10)×[0,10) and
  // [5,15)×[5,15) become [0,15)×[0,15).
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i) {
      for (size_t j = i + 1; j < areas.size() && !merged; ++j) {
        if (!Overlap(areas[i], areas[j])) continue;
        areas[i] = {std::min(areas[i].x0, areas[j].x0), std::min(areas[i].y0, areas[j].y0),
                    std::max(areas[i].x1, areas[j].x1), std::max(areas[i].y1, areas[j].y1)};
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return areas;
}

// The area's pixels copied out of the whole frame, row by row.
Image Cut(const Image& frame, const Area& area) {
  Image piece = MakeImage(area.x1 - area.x0, area.y1 - area.y0);
  // The copy reads rowBytes from the frame starting at area.x0, so the area must lie inside the
  // frame.
  const size_t rowBytes = static_cast<size_t>(piece.width) * kBytesPerPixel;
  for (int32_t y = 0; y < piece.height; ++y) {
    const uint8_t* row = frame.rgba.data() + ByteOffset(frame, area.x0, area.y0 + y);
    std::copy_n(row, rowBytes, piece.rgba.data() + ByteOffset(piece, 0, y));
  }
  return piece;
}

}  // namespace

std::vector<DrawnPiece> CutDrawnPieces(const SnapshotRenderer& frame,
                                       const std::vector<WidgetBox>& boxes, int32_t width,
                                       int32_t height, ScreenMargin margin) {
  const Area screen{0, 0, width, height};
  const Area bounds{-margin.x, -margin.y, width + margin.x, height + margin.y};
  std::vector<DrawnPiece> pieces;
  std::optional<Image> whole;
  for (Area area : DrawnAreas(boxes, bounds)) {
    Image pixels;
    if (!frame.RenderArea(area.x0, area.y0, area.x1, area.y1, pixels)) {
      // The whole frame holds the screen alone.
      area = Clamped(area, screen);
      // An area lying only in the margin has no pixels in the whole frame and yields no piece.
      if (area.x0 >= area.x1 || area.y0 >= area.y1) continue;
      // The whole frame is rendered at most once per call, on the first area that needs it, and
      // later areas reuse it.
      if (!whole) whole = frame.Render(false);
      pixels = Cut(*whole, area);
    }
    // The stored bounds are the area as finally cut, clamped to the screen when the fallback was
    // taken, so the page places the piece where its pixels came from.
    pieces.push_back({area.x0, area.y0, area.x1, area.y1, std::move(pixels)});
  }
  return pieces;
}
