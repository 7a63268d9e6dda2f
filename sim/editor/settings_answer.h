// The settings as the editor's answers hold them (GET /api/settings, a reload, a HUD changed by
// a pack route): the settings and the players' words for them, the loaded values and their
// revision, the game folder, a check, what the page shows of the plug-in, the file's bytes and
// where each value goes in them, and the pack tried.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "sim/editor/editor_session.h"
#include "sim/play/settings_check.h"

// The check in every answer: its problems, each with the key the page shows it beside, their
// counts, and the widgets its layout warnings concern.
nlohmann::json CheckJson(const SettingsCheck& check);

// Where each of the editor's keys goes in the file's text (sim/editor/settings_document.h).
nlohmann::json PlacesJson(const std::string& text);

// pack: the pack tried as the pack routes describe it; intro: the answer's message.
nlohmann::json SettingsAnswer(EditorSession& session, nlohmann::json pack,
                              const std::string& intro);
