// velomark-sim --check: reads a settings file as the plug-in does and lists every problem at
// once, where the plug-in itself stops at the first, and warns of a layout that hides what it
// draws.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/host/host.h"
#include "sim/play/screen_size.h"

// One problem, as the command line prints it and as the editor places it beside its key.
struct CheckProblem {
  // "Velomark.ini:LINE: Section.key: words (value "...")", "warning: " after the place for a
  // warning.
  std::string text;
  bool warning = false;
  // The key it is about; both empty for a problem of a line or of the whole file.
  std::string section;
  std::string key;
};

struct SettingsCheck {
  // Errors and warnings in the order of the file's lines; problems of keys that are missing come
  // last, in reading order.
  std::vector<CheckProblem> problems;
  int errors = 0;
  int warnings = 0;
  // The widgets the layout's warnings concern, as the editor's boxes name them ("Money", ...).
  std::vector<std::string> flagged;
  // The widgets drawn wholly off the screen, by name ("Money", ...).
  std::vector<std::string> whollyOff;
  // The keys of [Standart] that show the game's own display components, as the plug-in reads
  // them ("bMoney", ...).
  std::vector<std::string> standardOn;
};

// Where the plug-in finds its settings file when the game runs in gameDir.
std::filesystem::path SettingsFileIn(const std::filesystem::path& gameDir);

// Checks the game folder's settings file as the plug-in reads it in the game: the game folder
// becomes the current folder and the file is read through the plug-in's own relative path. A
// file that cannot be read is one error. Unless the plug-in would not start, the plug-in at
// modulePath then draws the layout, with its textures decoded by decoder, for the layout's
// warnings (sim/play/layout_check.h); a plug-in that cannot be loaded is a warning. With the
// player's screen, the layout is also drawn there, for the pictures drawn out of proportion.
SettingsCheck CheckGameSettings(const std::filesystem::path& gameDir,
                                const std::filesystem::path& modulePath,
                                host::TextureDecoder decoder,
                                const std::optional<ScreenSize>& playerScreen = std::nullopt);
