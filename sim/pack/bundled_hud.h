// The HUD that Velomark.zip installs, built into the program from assets/ byte for byte: going
// back to it is an install of a pack like any other, wherever the program was copied.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "sim/pack/pack_install.h"
#include "sim/zip/zip_writer.h"

struct BundledFile {
  std::string_view path;  // "/Velomark.ini", "/characters/0.png"
  std::string_view contentType;
  std::string_view contents;
};

// Made by cmake/embed_files.cmake from assets/SAMPFUNCS/Velomark/.
std::span<const BundledFile> BundledHudFiles();

// The bundled HUD as a pack: its settings file and eighteen textures.
std::vector<uint8_t> BundledHudPack();

// Installs the part of the bundled HUD as InstallPack installs a pack (a backup first, undone
// by UndoLastInstall). Throws as InstallPack does.
PackInstall InstallBundledHud(const GameTarget& game, PackPart part);
