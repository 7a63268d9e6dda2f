// The widgets a layout would leave a player without: each drawn wholly off the screen (nothing of
// it shows, with the money's change or without) while the game's own display of what it shows is
// switched off in [Standart], so that neither shows it. The settings check finds both halves
// (sim/play/settings_check.h); an install asks the player's word before it installs such a
// layout (sim/pack/pack_install.h).
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "sim/play/settings_check.h"
#include "sim/play/widgets.h"

// The game's own display components that show what a widget shows, by their [Standart] keys.
struct GameCounterpart {
  Widget widget;
  const char* standardKeys[3];  // the unused ones null
};

// The radar bar shows health, and armour or oxygen beside it; the others one thing each.
inline constexpr GameCounterpart kGameCounterparts[] = {
    {Widget::kRadarBar, {"bHP", "bAP", "bOP"}},
    {Widget::kMoney, {"bMoney", nullptr, nullptr}},
    {Widget::kAmmo, {"bAmmo", nullptr, nullptr}},
    {Widget::kCrosshair, {"bCrosshair", nullptr, nullptr}},
    {Widget::kStar, {"bWanted", nullptr, nullptr}},
};

constexpr bool EachWidgetHasItsCounterpart() {
  for (int i = 0; i < static_cast<int>(std::size(kGameCounterparts)); ++i) {
    if (static_cast<int>(kGameCounterparts[i].widget) != i) return false;
  }
  return std::size(kGameCounterparts) == std::size(kWidgets);
}
static_assert(EachWidgetHasItsCounterpart(),
              "kGameCounterparts (sim/play/hud_loss.h) needs one row per widget, in kWidgets' "
              "order");

struct LostWidget {
  std::string widget;                     // as kWidgets names it ("Money")
  std::vector<std::string> standardKeys;  // its counterparts switched off ("bMoney")
};

// The widgets of the check drawn wholly off the screen whose counterparts are switched off, any
// of them (the radar bar off the screen with the game's armour off leaves no armour), in the
// order of the widgets.
std::vector<LostWidget> WidgetsLost(const SettingsCheck& check);

// "Money (the game's own is off: Standart.bMoney)", one a line, each line opening with indent.
std::string LostWidgetLines(const std::vector<LostWidget>& lost, const std::string& indent);
