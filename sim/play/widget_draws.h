// Which widget made each draw call of a frame, told from the draws. The frame draws the widgets
// in a fixed order: the radar bar (boxes only), the money, the ammo (both in glyphs of the same
// textures), the crosshair and the stars (textures of their own). Where the money's glyphs end
// and the ammo's begin no rule of the glyphs alone can tell: a negative change ends in a minus
// as a negative ammo readout does, a missing glyph texture draws nothing, and settings may put
// the two in the same place, size and colour. So the same game is played a second time with the
// ammo's readouts hidden, and that frame's glyphs, all the money's, are counted. The layout
// editor's boxes and the settings check's layout warnings both come from here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/host/host.h"
#include "sim/play/scenario.h"
#include "sim/play/widgets.h"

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

  // The last frame's glyphs, the money's and the ammo's; whether it drew anything.
  size_t Glyphs() const;
  bool Drew() const { return !calls_.empty(); }
  // The last frame's draws in drawing order, each with its widget: its first moneyGlyphs glyphs
  // are the money's, the others the ammo's. Textures of no widget are left out.
  std::vector<WidgetDraw> Draws(size_t moneyGlyphs) const;

 private:
  enum class Kind { kBox, kDigit, kDollar, kSign, kCrosshair, kStar };
  static bool IsGlyph(Kind kind);
  // The kind of the module's texture file kTextureFiles[index] (core/texture_files.h).
  static Kind KindOfFile(size_t index);
  struct Call {
    Kind kind;
    int32_t x, y, w, h;
    uint32_t color;
  };

  std::vector<Call> calls_;
};

// The money's glyph counts of a play with the ammo's readouts hidden, kept for the next play whose
// counts cannot differ, so that an edit of the layout loads the module once rather than twice.
// What a widget draws comes from the game and the switches of [Components]; its own section says
// only where, how large and in which colours (WidgetDrawsTest holds the settings table to that).
// So the counts depend on the game played and on the lines outside the widgets' sections. A
// module that cannot start draws nothing, whatever those sections hold; so counts are kept only
// from a play that drew, and used only where a play that draws needs them. The game folder's
// textures must stay as they are for every play the memo serves (the layout editor's private
// folder: copied once).
class MoneyGlyphMemo {
 public:
  // The settings file the next play's module reads, byte for byte.
  void WillRead(std::string_view settingsText);
  // Whether the last play took its counts from here.
  bool Reused() const { return reused_; }

  // For PlayWithWidgetDraws: the counts kept for the settings file given last and this game with
  // the ammo's readouts hidden, or null; and the counts such a play gave.
  const std::vector<size_t>* Find(const Scenario& hidden);
  void Keep(const Scenario& hidden, std::vector<size_t> counts);

 private:
  std::string settingsKey_;  // the lines of the file the counts may depend on
  bool kept_ = false;
  std::string keptSettingsKey_;
  Scenario keptGame_;
  std::vector<size_t> keptCounts_;
  bool reused_ = false;
};

// Plays the scenario as PlayScenario does (sim/play/scenario_runner.h), observed by observer
// too unless it is null, and after each step that presents a frame hands afterStep that frame's draws, each with
// the widget that made it. The module is loaded twice, unless the ammo shows no readout
// throughout or the memo (if any) holds the counts of the other play, which counts the money's
// glyphs.
void PlayWithWidgetDraws(
    const std::filesystem::path& modulePath, const Scenario& scenario, HostObserver* observer,
    host::TextureDecoder decoder,
    const std::function<void(const ScenarioStep&, const std::vector<WidgetDraw>&)>& afterStep,
    MoneyGlyphMemo* memo = nullptr);
