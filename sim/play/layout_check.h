// The settings check's layout warnings, worked out from what the plug-in itself draws: it is
// loaded over the settings, the preview's game is played to its state of everything at once at
// 1280 × 720, and each widget's drawn rectangles are taken from its draw calls. Two frames are
// looked at: that state, while the money shows a change (the ammo then stands lower, by its
// fYOffset), and the same state once the change has gone. No rule of the layout is worked out
// a second time here; only the draws are measured.
//
// The warnings:
// - a widget partly or wholly off the screen (off the module's canvas, core/canvas.h);
// - two widgets whose drawn rectangles overlap: the rectangles of their glyphs, boxes, stars and
//   crosshair, not the box around all of a widget, whose gaps (between the balance and its
//   change, between the ammo's two readouts, between the stars) another widget may use;
// - a colour with alpha 0 while its widget is on: nothing drawn in it shows. Judged on every
//   colour of the settings as the plug-in reads them, for one state cannot show them all (the
//   armour's gauge, the reload colour and a negative balance each need a state of their own);
// - letters or stars smaller than kSmallestSide pixels a side at 1280 × 720;
// - on the player's screen, when it is known, pictures drawn out of their own proportions by more
//   than kMostStretch (sim/play/picture_proportions.h).
//
// A sliver of one pixel, where two edges meet or an edge meets the screen's, comes from rounding
// at this size and does not count.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "sim/host/host.h"
#include "sim/play/picture_proportions.h"
#include "sim/play/screen_size.h"
#include "sim/play/widget_draws.h"

inline constexpr ScreenSize kLayoutScreen{1280, 720};
inline constexpr int32_t kSmallestSide = 4;

// One warning: "Section.key: words", on the line of Section.key; the widgets it concerns.
struct LayoutWarning {
  std::string section;
  std::string key;
  std::string words;
  std::vector<Widget> widgets;
};

// The keys that size a widget, across and down: those of its letters or stars ("pieces": their
// proportions are the glyphs' own), else those of the whole widget.
struct WidgetSizeKeys {
  const char* width;
  const char* height;
  bool pieces;
};
WidgetSizeKeys SizeKeysOf(Widget widget);

// The two frames' draws, each with its widget.
struct LayoutFrames {
  std::vector<WidgetDraw> changeShown;
  std::vector<WidgetDraw> changeGone;
};

// Loads the module, which reads its settings and textures in the current folder, and plays the
// preview's game to the two frames. Throws SimError when the module is missing or cannot be
// loaded.
LayoutFrames DrawEverythingAtOnce(const std::filesystem::path& modulePath,
                                  host::TextureDecoder decoder);

// The warnings of the frames' draws, then those of the colours of settings (as the plug-in read
// them), each once, in the order of the widgets.
std::vector<LayoutWarning> LayoutWarnings(const LayoutFrames& frames,
                                          const SettingsRecord& settings);

// The pictures the frames draw out of their proportions on screen by more than kMostStretch,
// a warning a widget, on the line of its width key (drawn too wide) or its height key.
std::vector<LayoutWarning> StretchWarnings(const std::vector<std::vector<PictureDraw>>& frames,
                                           const ScreenSize& screen);

// The widgets drawn wholly off the screen in both frames: nothing of them shows, with the money's
// change or without.
std::vector<Widget> WhollyOffScreen(const LayoutFrames& frames);
