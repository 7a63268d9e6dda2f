// How the plug-in draws each picture against the picture's own proportions on one screen: the
// plug-in plays the preview's whole timeline at that screen, and every draw it makes comes with
// the size of the picture it drew, as the host loaded it. The settings check's stretch warning
// and the fit to a screen (sim/pack/screen_fit.h) both measure here: no rule of the widgets is
// worked out a second time, only the draws are measured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "sim/host/host.h"
#include "sim/play/screen_size.h"
#include "sim/play/widget_draws.h"

// A stretch past this draws a picture visibly out of shape: a round star looks oval.
inline constexpr double kMostStretch = 1.15;

// One draw with the picture it drew; a box, or a picture that did not decode, has none (0 × 0).
struct PictureDraw {
  WidgetDraw draw;
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
};

// Every presented frame of the preview's timeline at screen, in order; the last shows everything
// at once, the money showing a change. The module reads its settings and textures in the current
// folder. Throws SimError when the module is missing or cannot be loaded.
std::vector<std::vector<PictureDraw>> DrawTimelineAt(const std::filesystem::path& modulePath,
                                                     host::TextureDecoder decoder,
                                                     const ScreenSize& screen);

// How far a draw stretches its picture: the drawn proportions (width over height) over the
// picture's, or the inverse when it is drawn narrower, so at least 1; none for a draw without a
// picture, without area, or in a colour that shows nothing.
struct Stretch {
  double factor = 1;
  bool wider = true;  // drawn wider than the picture, else taller
};
std::optional<Stretch> StretchOf(const PictureDraw& draw);

// The widget's most stretched draw in any of the frames; none when it drew no picture.
std::optional<Stretch> MostStretched(const std::vector<std::vector<PictureDraw>>& frames,
                                     Widget widget);
