// A player's HUD as a pack to share: the settings file and every texture the game folder holds
// (a full pack, as players expect, rather than only what differs from the bundled HUD), the HUD
// drawn by the plug-in at 1280 × 720 with everything shown at once (preview.png), and About.txt,
// which names the screen the HUD was made at (sim/pack/pack_screen.h).
// The same HUD gives the same bytes: the zip writer's sorted entries and fixed times, and a
// preview drawn the same way every time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/play/game_target.h"
#include "sim/play/screen_size.h"

// The pack to write and the words of its About.txt.
struct PackSharing {
  std::filesystem::path pack;  // absolute
  std::string name;            // the HUD's; the game folder's name when empty
  std::string author;
  // The screen the HUD was made at, the player's; none: the main display's, if known. About.txt
  // names it when known.
  std::optional<ScreenSize> screen;
};

// The names written into the pack; the game target's plug-in draws the preview, madeWith
// ("velomark-sim 1.2.3") goes into About.txt. Throws SimError when the game folder holds no HUD,
// the preview cannot be drawn or the pack cannot be written.
std::vector<std::string> ExportPack(const GameTarget& game, const PackSharing& sharing,
                                    const std::string& madeWith);

// The bytes of About.txt for those words, with Windows' line ends, for Notepad.
std::string AboutText(const std::string& name, const std::string& author,
                      const std::string& madeWith, const std::optional<ScreenSize>& screen);
