// The HUD a game folder holds, as a pack's files: its settings file and those of the eighteen
// textures that are there, byte for byte. Backups, exports and undo start from it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/zip/zip_writer.h"

// Velomark.ini, then the textures in the plug-in's order, named as in a pack.
std::vector<std::string> HudFileNames();

// The files of the game folder's HUD that exist (links followed). Throws SimError naming one that exists but
// cannot be read.
std::vector<ZipFileToWrite> InstalledHud(const std::filesystem::path& gameDir);

// The game folder's plug-in, SAMPFUNCS/Velomark.sf, named kReleasePluginName; none when it is
// not there. Throws SimError when it exists but cannot be read.
std::optional<ZipFileToWrite> InstalledPlugin(const std::filesystem::path& gameDir);
