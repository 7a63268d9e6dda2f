/*
 * Records each box and texture draw of a presented frame as it arrives and composites them only
 * when Render or RenderArea is called. OnPresentBegins drops the previous frame's draws and takes
 * the screen size, so a snapshot shows one frame's draws, blended in the order the module made
 * them.
 */
#include "sim/play/snapshot_renderer.h"

#include "sim/render/compositor.h"

void SnapshotRenderer::OnPresentBegins() {
  presented_ = true;
  width_ = host::State().screenWidth;
  height_ = host::State().screenHeight;
  draws_.clear();
}

void SnapshotRenderer::OnDrawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  draws_.push_back({nullptr, x, y, w, h, color});
}

void SnapshotRenderer::OnDrawTexture(const stTextureInfo& texture, int32_t x, int32_t y, int32_t w,
                                     int32_t h, uint32_t color) {
  draws_.push_back({&texture.image, x, y, w, h, color});
}

Image SnapshotRenderer::Render(bool withBackdrop) const {
  // Before the first present, the host's current screen size is used.
  const int32_t width = presented_ ? width_ : host::State().screenWidth;
  const int32_t height = presented_ ? height_ : host::State().screenHeight;
  Image frame = MakeImage(width, height);
  if (withBackdrop) FillBackdrop(frame);
  // Draws blend in recorded order, so a later draw covers an earlier one.
  for (const Draw& draw : draws_) {
    if (draw.texture == nullptr) {
      BlendBox(frame, draw.x, draw.y, draw.w, draw.h, draw.color);
    } else {
      BlendTexture(frame, *draw.texture, draw.x, draw.y, draw.w, draw.h, draw.color);
    }
  }
  return frame;
}

bool SnapshotRenderer::RenderArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                  Image& area) const {
  const auto fits = [](int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; };
  // All offsets are checked before area is touched, so a false return leaves it as it was; e.g.
  // draw.x = INT32_MAX with x0 = -1 gives 2^31, which does not fit.
  for (const Draw& draw : draws_) {
    if (!fits(int64_t{draw.x} - x0) || !fits(int64_t{draw.y} - y0)) return false;
  }
  area = MakeImage(x1 - x0, y1 - y0);
  for (const Draw& draw : draws_) {
    const int32_t x = static_cast<int32_t>(int64_t{draw.x} - x0);
    const int32_t y = static_cast<int32_t>(int64_t{draw.y} - y0);
    if (draw.texture == nullptr) {
      BlendBox(area, x, y, draw.w, draw.h, draw.color);
    } else {
      BlendTexture(area, *draw.texture, x, y, draw.w, draw.h, draw.color);
    }
  }
  return true;
}
