// Which widget made each draw call of a frame, told from the calls alone. The frame draws the
// widgets in a fixed order: the radar bar (boxes only), the money, the ammo (both in glyphs),
// the crosshair and the stars (textures of their own). The money's glyphs end with its dollar
// glyph, a minus glyph after it for a negative balance and, while a change is shown, the
// change's digits and its sign; the ammo's glyphs follow. The layout editor's boxes and the
// settings check's layout warnings both come from here.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sim/host/host.h"

enum class Widget { kRadarBar, kMoney, kAmmo, kCrosshair, kStar };
inline constexpr Widget kWidgetsInOrder[] = {Widget::kRadarBar, Widget::kMoney, Widget::kAmmo,
                                             Widget::kCrosshair, Widget::kStar};

// The widget's name as its section of the settings file and the editor's boxes give it:
// "RadarBar", "Money", "Ammo", "Crosshair", "Star".
const char* WidgetName(Widget widget);

// One draw call: the rectangle [x, x + w) × [y, y + h) in pixels as the module asked for it
// (a width or height of zero or less draws nothing), and its colour.
struct WidgetDraw {
  Widget widget;
  bool glyph;  // a letter of the money or the ammo
  int32_t x, y, w, h;
  uint32_t color;
};

// Keeps the draw calls of the last presented frame.
class WidgetDraws : public HostObserver {
 public:
  void OnTraceLine(std::string_view) override {}
  void OnPresentBegins() override;
  void OnDrawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) override;
  void OnDrawTexture(const stTextureInfo& texture, int32_t x, int32_t y, int32_t w, int32_t h,
                     uint32_t color) override;

  // The last frame's draws in drawing order, each with its widget; moneyChangeShown says
  // whether the money showed a change in that frame. Textures of no widget are left out.
  std::vector<WidgetDraw> Draws(bool moneyChangeShown) const;

 private:
  enum class Kind { kBox, kDigit, kDollar, kSign, kCrosshair, kStar };
  struct Call {
    Kind kind;
    int32_t x, y, w, h;
    uint32_t color;
  };

  std::vector<Call> calls_;
};
