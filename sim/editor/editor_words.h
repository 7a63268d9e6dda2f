// What the layout editor's page shows beside its controls, from the program's own tables: the
// players' words for each setting (core/setting_labels.h) and the preview's game states
// (sim/play/preview_states.h) as one-click presets.
#pragma once

#include <nlohmann/json.hpp>

// {"sections": {section: {"title", "note"}}, "keys": {"Section.key": {"label", "unit", "note"}}},
// a colour by its stem.
nlohmann::json SettingWordsJson();

// [{"name", "game", "moneyChange"}], in the preview's order.
nlohmann::json PresetsJson();
