// What the layout editor's page shows beside its controls, from the program's own tables: the
// players' words for each setting (core/setting_labels.h), the preview's game states
// (sim/play/preview_states.h) as one-click presets, the widgets and the game's keys.
#pragma once

#include <nlohmann/json.hpp>

// {"sections": {section: {"title", "note"}}, "keys": {"Section.key": {"label", "unit", "note"}}},
// a colour by its stem.
nlohmann::json SettingWordsJson();

// [{"name", "game", "moneyChange"}], in the preview's order.
nlohmann::json PresetsJson();

// The widgets (sim/play/widgets.h), in the order a frame draws them:
// [{"name": "RadarBar", "switch": "bRadarBar", "sizeKeys": ["fWidth", "fHeight"]}, ...].
nlohmann::json WidgetsJson();

// The game keys a preview's "game" takes (sim/play/scenario.h), in the game state's order:
// [{"name": "money", "kind": "whole number"}, ...]; a kind is "switch", "whole number",
// "float" or "screen".
nlohmann::json GameKeysJson();
