// The game's readings as the widgets measure them, which the layout editor's page shows too: an
// oxygen reading that fills the radar bar's gauge, and the wanted level that fills the row of
// stars (the row's length).
#pragma once

#include <cstdint>

inline constexpr int32_t kFullOxygen = 3997;
inline constexpr int32_t kWantedStars = 6;
