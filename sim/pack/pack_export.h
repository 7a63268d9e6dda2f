// A player's HUD as a pack to share: the settings file and every texture the game folder holds
// (a full pack, as players expect, rather than only what differs from the bundled HUD), the HUD
// drawn by the plug-in at 1280 × 720 with everything shown at once (preview.png), and About.txt.
// The same HUD gives the same bytes: the zip writer's sorted entries and fixed times, and a
// preview drawn the same way every time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct PackExportRequest {
  std::filesystem::path gameDir;
  std::filesystem::path module;  // draws the preview
  std::filesystem::path pack;    // the file written
  std::string name;              // the HUD's, for About.txt; the game folder's when empty
  std::string author;
  std::string madeWith;  // "velomark-sim 1.2.3"
};

// The names written into the pack. Throws SimError when the game folder holds no HUD, the
// preview cannot be drawn or the pack cannot be written.
std::vector<std::string> ExportPack(const PackExportRequest& request);

// The bytes of About.txt for those words, with Windows' line ends, for Notepad.
std::string AboutText(const std::string& name, const std::string& author,
                      const std::string& madeWith);
