// The page's JSON request bodies read into what the session takes, every part checked: a body
// nesting too deep, an unknown key, a value that is not one line, a number out of range or a
// game state the scenario reader refuses is refused with the words for the player.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "sim/editor/frame_pieces.h"
#include "sim/editor/settings_document.h"
#include "sim/pack/pack_trial.h"
#include "sim/play/scenario.h"

// A request the editor refuses: thrown by the readers below, answered with the status.
struct Refused {
  unsigned status;
  std::string words;
};

// The body as a JSON object.
nlohmann::json ParseBody(const std::string& body);

// "values": {"Section.key": "value"}, each a key the editor may set (sim/editor/editor_settings.h)
// with a value of one line; none when absent.
std::vector<SettingText> ReadValues(const nlohmann::json& root);

// The preview's game: the state of "game" at the size of "screen", the money first at
// money - moneyChange long enough for any change to have gone, and then at money, so that the
// money counter shows a change exactly when moneyChange is not 0; the balance is given the calls
// it needs to reach each (sim/play/money_settle.h), and then one frame is drawn.
// "margin": [x, y], the pixels beyond each edge of the screen the frame shows too, 0 when absent.
struct PreviewGame {
  Scenario scenario;
  ScreenMargin margin;  // what the frame shows beyond the screen's edges
};
PreviewGame ReadPreviewGame(const nlohmann::json& root);

// A revision of the settings file (sim/editor/loaded_settings.h) named by the key; none when
// absent.
std::optional<std::string> ReadRevision(const nlohmann::json& root, const char* key);

// "acceptErrors": save even when the plug-in would not start with the settings; false when
// absent.
bool ReadAcceptErrors(const nlohmann::json& root);

// Which HUD the preview draws: "stage": "installed" (the game folder's, as edited; the default)
// or "pack" (the pack being tried).
bool ReadPackStage(const nlohmann::json& root);

// "part": "both", "layout" or "look" of a HUD pack; both when absent.
PackPart ReadPackPart(const nlohmann::json& root);

// "name" and "author" of a shared HUD, each one line; empty when absent.
struct SharingWords {
  std::string name;
  std::string author;
};
SharingWords ReadSharingWords(const nlohmann::json& root);
