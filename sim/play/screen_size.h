// A screen size in pixels, and the largest side the simulator takes from anywhere: the command
// line, a scenario, the main display or the layout editor; the screen a scenario starts on.
#pragma once

#include <cstdint>
#include <string>

#include "core/canvas.h"
#include "sim/host/game_state.h"

// Larger screens would make frames and snapshots of hundreds of megabytes (8192 x 8192 pixels
// of 4 bytes are 256 MiB), and no display a player owns has a longer side.
inline constexpr int32_t kMaxScreenSide = 8192;

constexpr bool IsScreenSide(int64_t side) { return side >= 1 && side <= kMaxScreenSide; }

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// A screen as a player reads it, "1920 × 1080".
inline std::string ScreenWords(const ScreenSize& screen) {
  return std::to_string(screen.width) + " × " + std::to_string(screen.height);
}

// A screen as the command line takes it, "1920x1080".
inline std::string ScreenOption(const ScreenSize& screen) {
  return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

// The module's canvas (core/canvas.h) in its units, which is also the screen a scenario starts on
// when it names none: one pixel a unit.
inline constexpr ScreenSize kCanvasSize = {static_cast<int32_t>(kCanvasWidth),
                                           static_cast<int32_t>(kCanvasHeight)};
static_assert(kCanvasSize.width == kCanvasWidth && kCanvasSize.height == kCanvasHeight);
// The host knows no canvas (it lies below the module's core/): its default screen is held here.
static_assert(GameState{}.screenWidth == kCanvasSize.width &&
                  GameState{}.screenHeight == kCanvasSize.height,
              "the host's default screen (sim/host/game_state.h) is the module's canvas");
