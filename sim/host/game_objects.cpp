/*
 * Fills the game-object entries of the host's call table. Each entry is a lambda that reports the
 * query by name and returns the matching field of the current game state, so the module sees
 * whatever the driver set before the callback.
 */
#include "sim/host/game_objects.h"

#include <cinttypes>
#include <cstdint>
#include <string_view>

#include "sim/host/host_data.h"

namespace {

template <typename T>
T Answer(std::string_view name, T value) {
  ReportQuery(name);
  return value;
}

}  // namespace

void AddGameObjectCalls(HostCalls& calls) {
  calls.weaponType = [] { return Answer("weaponType", Data().state.weaponType); };
  calls.weaponState = [] { return Answer("weaponState", Data().state.weaponState); };
  calls.weaponClipAmmo = [] { return Answer("weaponClipAmmo", Data().state.clip); };
  calls.weaponTotalAmmo = [] { return Answer("weaponTotalAmmo", Data().state.total); };

  calls.pedHealth = [] { return Answer("pedHealth", Data().state.health); };
  calls.pedArmor = [] { return Answer("pedArmor", Data().state.armor); };
  calls.pedOxygen = [] { return Answer("pedOxygen", Data().state.oxygen); };
  // Whether the character holds a weapon object in the slot.
  calls.pedWeaponInSlot = [](int32_t) { return Answer("pedWeaponInSlot", Data().state.weapon); };
  calls.pedWeaponSlot = [] { return Answer("pedWeaponSlot", Data().state.weaponSlot); };
  calls.pedOxygenActive = [] { return Answer("pedOxygenActive", Data().state.oxygenActive); };

  calls.playerMoney = [] { return Answer("playerMoney", Data().state.money); };
  calls.displaySetComponent = [](int32_t component, bool shown) {
    // A display change is an effect on the host, so it is traced as a line instead of being
    // reported as a query.
    Trace("displaySetComponent %" PRId32 " %s", component, shown ? "true" : "false");
  };

  // These only report the query and return nothing; the framework members that call them return
  // their own objects.
  calls.gamePlayerInfo = [] { ReportQuery("gamePlayerInfo"); };
  calls.gameDisplay = [] { ReportQuery("gameDisplay"); };
  calls.gameSystemState = [] { return Answer("gameSystemState", Data().state.systemState); };
}
