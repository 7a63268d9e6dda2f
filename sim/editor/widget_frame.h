// Where each widget drew in the last frame, worked out from the module's draws as they pass:
// the editor's page picks, outlines and moves the widgets by these boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/play/snapshot_renderer.h"

// Where a widget was drawn in the last frame, in pixels: [x0, x1) × [y0, y1).
struct WidgetBox {
  const char* name;  // "RadarBar", "Money", "Ammo", "Crosshair", "Star"
  int32_t x0, y0, x1, y1;
};

// Records the last frame, as its base does, and, for each widget, the rectangle it covered. The
// frame draws the widgets in a fixed order: the radar bar (boxes only), the money, the ammo
// (both in glyphs), the crosshair and the stars (textures of their own). The money's glyphs end
// with its dollar glyph, a minus glyph after it for a negative balance and, while a change is
// shown, the change's digits and its sign; the ammo's glyphs follow.
class WidgetFrame : public SnapshotRenderer {
 public:
  // moneyChangeShown: whether the last frame shows a money change, whose glyphs are the money's.
  explicit WidgetFrame(bool moneyChangeShown) : moneyChangeShown_(moneyChangeShown) {}

  void OnPresentBegins() override;
  void OnDrawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) override;
  void OnDrawTexture(const stTextureInfo& texture, int32_t x, int32_t y, int32_t w, int32_t h,
                     uint32_t color) override;

  // The boxes of the widgets drawn in the last frame, in the order they were first drawn.
  std::vector<WidgetBox> Boxes() const;

 private:
  enum class GlyphKind { kDigit, kDollar, kSign };
  struct Glyph {
    GlyphKind kind;
    int32_t x, y, w, h;
  };

  // The number of glyphs at the start that are the money's.
  size_t MoneyGlyphs() const;

  bool moneyChangeShown_;
  std::vector<WidgetBox> boxes_;  // of the widgets not drawn in glyphs
  std::vector<Glyph> glyphs_;
};
