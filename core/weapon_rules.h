// What a weapon shows, by the slot, type and state the game reports for it: which of the ammo's
// readouts, which crosshair, and whether the crosshair shows the reload. The widgets ask the game
// these questions one by one, in the order of the tables here (the order is the host calls'
// order, and the first answer decides); the layout editor names the weapons it offers, and sets
// the reload, from the same tables.
#pragma once

#include <cstdint>

#include "core/texture_set.h"

struct SlotRange {
  int32_t low, high;
};

// The ammo: no readout at all in these slots; the total alone in these slots, then for these
// types; otherwise the clip and the rest.
inline constexpr SlotRange kNoReadoutSlots[] = {{INT32_MIN, 1}, {10, INT32_MAX}};
inline constexpr SlotRange kTotalAloneSlots[] = {{6, 6}, {8, 8}};
inline constexpr int32_t kTotalAloneTypes[] = {25, 35, 36};

// The crosshair: slots 2 to 5 take crosshairs 0 to 3, each slot asked separately; outside them
// the type decides, asked in this order; any other weapon has none.
inline constexpr int32_t kFirstCrosshairSlot = 2;
inline constexpr int32_t kLastCrosshairSlot = 5;
struct TypeCrosshair {
  int32_t type;
  CrosshairIndex crosshair;
};
inline constexpr TypeCrosshair kCrosshairTypes[] = {{33, kPistolCrosshair},
                                                    {38, kAssaultCrosshair}};
inline constexpr int32_t kNoCrosshair = -1;

// The crosshair of a weapon in the slot when that is a crosshair slot, else kNoCrosshair.
constexpr int32_t CrosshairOfSlot(int32_t slot) {
  return slot >= kFirstCrosshairSlot && slot <= kLastCrosshairSlot ? slot - kFirstCrosshairSlot
                                                                   : kNoCrosshair;
}

// The crosshair of a weapon known whole (the layout editor's choices), as the crosshair decides
// it by asking the game: the slot first, then the type; kNoCrosshair for none.
constexpr int32_t CrosshairOfWeapon(int32_t slot, int32_t type) {
  if (const int32_t bySlot = CrosshairOfSlot(slot); bySlot != kNoCrosshair) return bySlot;
  for (const TypeCrosshair& rule : kCrosshairTypes) {
    if (rule.type == type) return rule.crosshair;
  }
  return kNoCrosshair;
}

// The weapon's states that are the reload, each asked separately in this order: the crosshair
// takes its reload colour in any of them.
inline constexpr int32_t kReloadingStates[] = {2, 3};
