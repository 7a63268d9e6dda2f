// The game's fixed addresses that the module reads and stores, for the module and for the hosts
// that stand in for the game.
#pragma once

#include <cstdint>

// The wanted level, the one address the module reads.
inline constexpr uint32_t kWantedLevelAddress = 0x58DB60;

// The radar's four words, which the module stores once.
inline constexpr uint32_t kRadarScaleAddress = 0x716642;    // a float the game's code reads
inline constexpr uint32_t kRadarScaleReference = 0x718D14;  // the code's pointer to that float
inline constexpr uint32_t kRadarXAddress = 0x858A10;
inline constexpr uint32_t kRadarYAddress = 0x866B70;
// The same four, in address order.
inline constexpr uint32_t kStoreAddresses[] = {kRadarScaleAddress, kRadarScaleReference,
                                               kRadarXAddress, kRadarYAddress};
