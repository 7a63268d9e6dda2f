#include "sim/editor/editor_words.h"

#include <string>

#include "core/setting_labels.h"
#include "sim/play/preview_states.h"

nlohmann::json SettingWordsJson() {
  nlohmann::json sections = nlohmann::json::object();
  for (const SectionLabel& row : kSectionLabels) {
    sections[row.section] = {{"title", row.title}, {"note", row.note}};
  }
  nlohmann::json keys = nlohmann::json::object();
  for (const SettingLabel& row : kSettingLabels) {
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
