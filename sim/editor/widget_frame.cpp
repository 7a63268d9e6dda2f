/*
 * Works out each widget's drawn area while a frame passes through the renderer: plain boxes count
 * as the radar bar, and textures are sorted by their folder into crosshair, star or glyph. Glyphs
 * are kept apart in draw order until Boxes splits them into money and ammo. OnPresentBegins clears
 * both lists before each frame; without that, boxes would grow across frames.
 */
#include "sim/editor/widget_frame.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

// Grows the named widget's box over the rectangle, or adds the box.
void Cover(std::vector<WidgetBox>& boxes, const char* name, int32_t x, int32_t y, int32_t w,
           int32_t h) {
  if (w <= 0 || h <= 0) return;
  // The far edge is summed in 64 bits and capped, so x = INT32_MAX - 2 with w = 5 gives INT32_MAX
  // instead of wrapping negative.
  const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + w, INT32_MAX));
  const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, INT32_MAX));
  for (WidgetBox& box : boxes) {
    if (std::string_view(box.name) != name) continue;
    box = {name, std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x1),
           std::max(box.y1, y1)};
    return;
  }
  boxes.push_back({name, x, y, x1, y1});
}

}  // namespace

void WidgetFrame::OnPresentBegins() {
  SnapshotRenderer::OnPresentBegins();
  boxes_.clear();
  glyphs_.clear();
}

void WidgetFrame::OnDrawBox(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  SnapshotRenderer::OnDrawBox(x, y, w, h, color);
  Cover(boxes_, "RadarBar", x, y, w, h);
}

// The widget of a texture is told by its folder, a glyph's kind by its file's name.
void WidgetFrame::OnDrawTexture(const stTextureInfo& texture, int32_t x, int32_t y, int32_t w,
                                int32_t h, uint32_t color) {
  SnapshotRenderer::OnDrawTexture(texture, x, y, w, h, color);
  const std::string_view path = texture.path;
  const size_t slash = path.find_last_of("\\/");
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // With no separator the folder is empty, so a bare file name matches none of the folders and is
  // dropped.
  const std::string_view folder = path.substr(0, slash == std::string_view::npos ? 0 : slash);
  if (folder.ends_with("characters")) {
    // A "dollar" prefix is checked first, and any other file in the characters folder that starts
    // with neither sign counts as a digit.
    const GlyphKind kind = file.starts_with("dollar")                       ? GlyphKind::kDollar
                           : file.starts_with("+") || file.starts_with("-") ? GlyphKind::kSign
                                                                            : GlyphKind::kDigit;
    glyphs_.push_back({kind, x, y, w, h});
  } else if (folder.ends_with("crosshairs")) {
    Cover(boxes_, "Crosshair", x, y, w, h);
  } else if (folder.ends_with("star")) {
    Cover(boxes_, "Star", x, y, w, h);
  }
}

size_t WidgetFrame::MoneyGlyphs() const {
  // Example: glyphs digit, digit, dollar, sign, digit, digit, sign, digit. The first dollar is at
  // index 2, so moneyEnd is 3, and the sign makes it 4. With a change shown, the digits carry it
  // to 6 and the change's sign to 7, leaving the last glyph for the ammo. With no dollar at all,
  // every glyph is ammo.
  size_t moneyEnd = 0;
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    if (glyphs_[i].kind == GlyphKind::kDollar) {
      moneyEnd = i + 1;
      break;
    }
  }
  if (moneyEnd == 0) return 0;
  if (moneyEnd < glyphs_.size() && glyphs_[moneyEnd].kind == GlyphKind::kSign) ++moneyEnd;
  if (moneyChangeShown_) {
    while (moneyEnd < glyphs_.size() && glyphs_[moneyEnd].kind == GlyphKind::kDigit) ++moneyEnd;
    if (moneyEnd < glyphs_.size()) ++moneyEnd;  // the change's sign
  }
  return moneyEnd;
}

std::vector<WidgetBox> WidgetFrame::Boxes() const {
  const size_t moneyEnd = MoneyGlyphs();
  std::vector<WidgetBox> boxes = boxes_;
  // Glyphs are covered into a copy, so Boxes leaves the frame untouched and can be called again.
  // Money and Ammo come after every box already in boxes_.
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    const Glyph& glyph = glyphs_[i];
    Cover(boxes, i < moneyEnd ? "Money" : "Ammo", glyph.x, glyph.y, glyph.w, glyph.h);
  }
  return boxes;
}
