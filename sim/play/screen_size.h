// A screen size in pixels, and the largest side the simulator takes from anywhere: the command
// line, a scenario, the main display or the layout editor.
#pragma once

#include <cstdint>

// Larger screens would make frames and snapshots of hundreds of megabytes (8192 x 8192 pixels
// of 4 bytes are 256 MiB), and no display a player owns has a longer side.
inline constexpr int32_t kMaxScreenSide = 8192;

constexpr bool IsScreenSide(int64_t side) { return side >= 1 && side <= kMaxScreenSide; }

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};
