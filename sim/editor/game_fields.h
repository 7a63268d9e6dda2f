// The game state's fields on the layout editor's page, the one list of them: each sets a key of
// the game state the preview plays, by the scenario reader's name for it (sim/play/scenario.h), or
// the money change the preview shows ("moneyChange", the preview body's own key beside "game").
// The page builds its fields from the list, sent with the page's facts; its first preview, asked
// for before they come, plays the fields' defaults, written into the page.
#pragma once

#include <nlohmann/json.hpp>

// [{"key", "label", "after", "kind", "default", "min"?, "max"?, "on"?, "asReported"?}] in the
// page's order. "kind" is "switch" or "wholeNumber"; a switch's label follows its box. "min" and
// "max" are where the field's arrows stop, not a bound: the preview takes any value the scenario
// reader takes. A switch with "on" sets a whole number: any of those values shows it on, and on
// sets the first, off 0. "asReported" marks the weapon as the game reports it, which the page
// shows beneath its choice of weapons.
nlohmann::json GameFieldsJson();

// {"game": {key: value}, "moneyChange": value}: the fields' defaults as the preview's body takes
// them.
nlohmann::json FirstPreviewGameJson();
