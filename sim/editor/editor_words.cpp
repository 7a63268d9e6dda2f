/*
 * Turns the program's own tables into the JSON the page reads: labels by section and by
 * "Section.key", the preview states as presets, each widget with its switch and size keys, and the
 * scenario's game keys, each with a kind name.
 */
#include "sim/editor/editor_words.h"

#include <string>

#include "core/setting_labels.h"
#include "sim/play/preview_states.h"
#include "sim/play/scenario.h"
#include "sim/play/widgets.h"

nlohmann::json SettingWordsJson() {
  nlohmann::json sections = nlohmann::json::object();
  for (const SectionLabel& row : kSectionLabels) {
    sections[row.section] = {{"title", row.title}, {"note", row.note}};
  }
  nlohmann::json keys = nlohmann::json::object();
  for (const SettingLabel& row : kSettingLabels) {
    // Assigning by name means that a later row with the same section and key replaces the earlier
    // one's label.
    keys[std::string(row.section) + "." + row.key] = {
        {"label", row.label}, {"unit", row.unit}, {"note", row.note}};
  }
  return {{"sections", std::move(sections)}, {"keys", std::move(keys)}};
}

nlohmann::json PresetsJson() {
  nlohmann::json presets = nlohmann::json::array();
  for (const PreviewState& state : PreviewStates()) {
    presets.push_back({{"name", state.name},
                       {"game", nlohmann::json::parse(state.game)},
                       {"moneyChange", state.moneyChange}});
  }
  return presets;
}

nlohmann::json WidgetsJson() {
  nlohmann::json widgets = nlohmann::json::array();
  for (const WidgetRow& row : kWidgets) {
    widgets.push_back({{"name", row.name},
                       {"switch", SwitchKeyOf(row.widget)},
                       {"sizeKeys", {row.sizeKeys[0], row.sizeKeys[1]}}});
  }
  return widgets;
}

nlohmann::json GameKeysJson() {
  nlohmann::json keys = nlohmann::json::array();
  for (const GameKeyInfo& key : ScenarioGameKeys()) {
    // Any kind that is none of the first three is named "screen".
    const char* kind = key.kind == GameKeyKind::kSwitch        ? "switch"
                       : key.kind == GameKeyKind::kWholeNumber ? "whole number"
                       : key.kind == GameKeyKind::kFloat       ? "float"
                                                               : "screen";
    keys.push_back({{"name", key.name}, {"kind", kind}});
  }
  return keys;
}
