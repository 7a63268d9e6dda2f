#include "sim/host/game_objects.h"

namespace {

template <typename T>
T Answer(std::string_view name, T value) {
  ReportQuery(name);
  return value;
}

}  // namespace

void AddGameObjectCalls(HostCalls& calls) {
  calls.weaponType = [] { return Answer("weaponType", SimState().weaponType); };
  calls.weaponState = [] { return Answer("weaponState", SimState().weaponState); };
  calls.weaponClipAmmo = [] { return Answer("weaponClipAmmo", SimState().clip); };
  calls.weaponTotalAmmo = [] { return Answer("weaponTotalAmmo", SimState().total); };

  calls.pedHealth = [] { return Answer("pedHealth", SimState().health); };
  calls.pedArmor = [] { return Answer("pedArmor", SimState().armor); };
  calls.pedOxygen = [] { return Answer("pedOxygen", SimState().oxygen); };
  // Whether the character holds a weapon object in the slot.
  calls.pedWeaponInSlot = [](int32_t) { return Answer("pedWeaponInSlot", SimState().weapon); };
  calls.pedWeaponSlot = [] { return Answer("pedWeaponSlot", SimState().weaponSlot); };
  calls.pedOxygenActive = [] { return Answer("pedOxygenActive", SimState().oxygenActive); };

  calls.playerMoney = [] { return Answer("playerMoney", SimState().money); };
  calls.displaySetComponent = [](int32_t component, bool shown) {
    ReportDisplayComponent(component, shown);
  };

  calls.gamePlayerInfo = [] { ReportQuery("gamePlayerInfo"); };
  calls.gameDisplay = [] { ReportQuery("gameDisplay"); };
  calls.gameSystemState = [] { return Answer("gameSystemState", SimState().systemState); };
}
