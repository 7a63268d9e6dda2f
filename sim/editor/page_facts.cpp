/*
 * Builds one JSON object of facts the editor page needs: the canvas size in pixels, each kWidgets
 * row with its name and size keys, a label for each offered weapon, and the game fields. A
 * weapon's label joins ReadoutsOf, which classifies its ammo display using the same slot ranges
 * and type list as the counter, with the crosshair number and texture file name found through
 * CrosshairOfWeapon. Nothing is cached: each call rebuilds the whole object.
 */
#include "sim/editor/page_facts.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/canvas.h"
#include "core/texture_files.h"
#include "core/weapon_rules.h"
#include "sim/editor/game_fields.h"
#include "sim/play/layout_check.h"
#include "sim/play/widget_draws.h"
#include "sim/play/widgets.h"

namespace {

using json = nlohmann::json;

// The weapons offered, as the game reports them: one of each kind the plug-in tells apart, with
// a type the game gives such a weapon.
struct WeaponChoice {
  int32_t slot;
  int32_t type;
};
// The page receives the weapons in this order, each with its slot and type as given here.
constexpr WeaponChoice kWeaponChoices[] = {{0, 0},  {2, 22}, {3, 25}, {4, 29},
                                           {5, 31}, {6, 0},  {7, 0}};

// Each range includes both its low and high ends.
bool InAny(int32_t slot, const auto& ranges) {
  for (const SlotRange& range : ranges) {
    if (slot >= range.low && slot <= range.high) return true;
  }
  return false;
}

bool Contains(const auto& list, int32_t type) {
  for (const int32_t listed : list) {
    if (listed == type) return true;
  }
  return false;
}

// The ammo's readouts for the weapon, decided as the ammo counter decides.
std::string ReadoutsOf(const WeaponChoice& weapon) {
  // The order of checks matters: a slot in a no-readout range says "no ammo shown" even if its
  // type is listed as total-alone.
  if (InAny(weapon.slot, kNoReadoutSlots)) return "no ammo shown";
  if (InAny(weapon.slot, kTotalAloneSlots) || Contains(kTotalAloneTypes, weapon.type)) {
    return "total alone";
  }
  return "clip and rest";
}

std::string FileName(const char* path) {
  const std::string text = path;
  // With no backslash, npos + 1 wraps to 0 and the whole path is kept; "a\\b" gives "b".
  return text.substr(text.find_last_of('\\') + 1);
}

std::string WeaponLabel(const WeaponChoice& weapon) {
  const int32_t crosshair = CrosshairOfWeapon(weapon.slot, weapon.type);
  if (crosshair == kNoCrosshair) return ReadoutsOf(weapon) + "; no crosshair";
  // The crosshair is shown 1-based, while its texture is looked up at kFirstCrosshairFile plus the
  // 0-based index.
  return ReadoutsOf(weapon) + "; crosshair " + std::to_string(crosshair + 1) + " (" +
         FileName(kTextureFiles[kFirstCrosshairFile + static_cast<size_t>(crosshair)]) + ")";
}

// The canvas factors are reciprocals of its sides, so rounding 1/factor recovers the side: a
// factor of 0.0025 gives 400.
int64_t CanvasSide(double factor) { return std::llround(1.0 / factor); }

}  // namespace

json PageFactsJson() {
  json widgets = json::array();
  for (const WidgetRow& row : kWidgets) {
    const Widget widget = row.widget;
    const WidgetSizeKeys size = SizeKeysOf(widget);
    widgets.push_back({{"name", WidgetName(widget)},
                       {"size", {size.width, size.height}},
                       {"pieces", size.pieces}});
  }
  json weapons = json::array();
  for (const WeaponChoice& weapon : kWeaponChoices) {
    weapons.push_back(
        {{"slot", weapon.slot}, {"type", weapon.type}, {"label", WeaponLabel(weapon)}});
  }
  return {{"canvas", {CanvasSide(kCanvasXFactor), CanvasSide(kCanvasYFactor)}},
          {"widgets", std::move(widgets)},
          {"weapons", std::move(weapons)},
          {"gameFields", GameFieldsJson()}};
}
