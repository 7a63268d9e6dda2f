#include "sim/play/widget_draws.h"

namespace {

constexpr const char* kWidgetNames[] = {"RadarBar", "Money", "Ammo", "Crosshair", "Star"};

}  // namespace

const char* WidgetName(Widget widget) { return kWidgetNames[static_cast<int>(widget)]; }

void WidgetDraws::OnPresentBegins() { calls_.clear(); }

void WidgetDraws::OnDrawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  calls_.push_back({Kind::kBox, x, y, w, h, color});
}

// The texture's folder says whose it is: characters, crosshairs or star.
void WidgetDraws::OnDrawTexture(const stTextureInfo& texture, int32_t x, int32_t y, int32_t w,
                                int32_t h, uint32_t color) {
  const std::string_view path = texture.path;
  const size_t slash = path.find_last_of("\\/");
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string_view folder = path.substr(0, slash == std::string_view::npos ? 0 : slash);
  Kind kind;
  if (folder.ends_with("characters")) {
    kind = file.starts_with("dollar")                       ? Kind::kDollar
           : file.starts_with("+") || file.starts_with("-") ? Kind::kSign
                                                            : Kind::kDigit;
  } else if (folder.ends_with("crosshairs")) {
    kind = Kind::kCrosshair;
  } else if (folder.ends_with("star")) {
    kind = Kind::kStar;
  } else {
    return;
  }
  calls_.push_back({kind, x, y, w, h, color});
}

std::vector<WidgetDraw> WidgetDraws::Draws(bool moneyChangeShown) const {
  // The glyphs up to moneyEnd are the money's.
  size_t moneyEnd = 0;
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].kind == Kind::kDollar) {
      moneyEnd = i + 1;
      break;
    }
  }
  const auto kindAt = [&](size_t i) { return i < calls_.size() ? calls_[i].kind : Kind::kBox; };
  if (moneyEnd > 0) {
    if (kindAt(moneyEnd) == Kind::kSign) ++moneyEnd;
    if (moneyChangeShown) {
      while (kindAt(moneyEnd) == Kind::kDigit) ++moneyEnd;
      if (kindAt(moneyEnd) == Kind::kSign) ++moneyEnd;
    }
  }
  std::vector<WidgetDraw> draws;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    Widget widget = Widget::kRadarBar;
    switch (call.kind) {
      case Kind::kBox: widget = Widget::kRadarBar; break;
      case Kind::kDigit:
      case Kind::kDollar:
      case Kind::kSign: widget = i < moneyEnd ? Widget::kMoney : Widget::kAmmo; break;
      case Kind::kCrosshair: widget = Widget::kCrosshair; break;
      case Kind::kStar: widget = Widget::kStar; break;
    }
    const bool glyph = widget == Widget::kMoney || widget == Widget::kAmmo;
    draws.push_back({widget, glyph, call.x, call.y, call.w, call.h, call.color});
  }
  return draws;
}
