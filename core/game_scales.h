// The game's readings as the widgets measure them, which the layout editor's page shows too: the
// health or armour reading and the oxygen reading that fill the radar bar's gauges, and the
// wanted level that fills the row of stars (the row's length).
#pragma once

#include <cstdint>

// Health and armour are read as percents: a reading above this is drawn as a full gauge.
inline constexpr float kFullHealthOrArmor = 100.0f;
inline constexpr int32_t kFullOxygen = 3997;
inline constexpr int32_t kWantedStars = 6;
