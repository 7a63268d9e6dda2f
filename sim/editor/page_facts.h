// What the editor's page knows of the plug-in beyond its settings, sent with the settings so that
// the page keeps no copy of it: the canvas, the widgets in drawing order with the keys that size
// each, the weapons the page offers, named by what the plug-in shows for each, and the game
// state's fields (sim/editor/game_fields.h), whose words and ranges take the plug-in's scales.
#pragma once

#include <nlohmann/json.hpp>

nlohmann::json PageFactsJson();
