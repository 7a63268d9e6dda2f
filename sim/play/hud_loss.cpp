/*
 * Finds the widgets a player would lose. A widget counts only when the check lists it wholly off
 * the screen and at least one counterpart key is missing from the keys switched on.
 * LostWidgetLines words them, one line each.
 */
#include "sim/play/hud_loss.h"

#include <algorithm>

#include "standard/standard_components.h"

std::vector<LostWidget> WidgetsLost(const SettingsCheck& check) {
  const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  std::vector<LostWidget> lost;
  for (const GameCounterpart& row : kGameCounterparts) {
    if (!contains(check.whollyOff, WidgetName(row.widget))) continue;
    LostWidget widget{WidgetName(row.widget), {}};
    for (const char* key : row.standardKeys) {
      // Null entries pad the rows; a radar bar with only bAP switched off keeps just bAP.
      if (key != nullptr && !contains(check.standardOn, key)) widget.standardKeys.emplace_back(key);
    }
    if (!widget.standardKeys.empty()) lost.push_back(std::move(widget));
  }
  return lost;
}

std::string LostWidgetLines(const std::vector<LostWidget>& lost, const std::string& indent) {
  std::string lines;
  for (const LostWidget& widget : lost) {
    lines += indent + widget.widget + " (the game's own is switched off:";
    for (const std::string& key : widget.standardKeys) {
      lines += std::string(" ") + kStandardSection + "." + key;
    }
    lines += ")\n";
  }
  return lines;
}
