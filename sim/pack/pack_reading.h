// Reading a HUD pack from a stranger, in memory: nothing is written anywhere, and nothing it
// says is taken on trust. Every entry is named for what it is:
//   - refused, which refuses the whole pack: a name that could land outside the plug-in's folder
//     or on another file than it seems to (an absolute path, a drive letter, "..", a backslash,
//     a device name, names that differ only by case), a link or other special file, a program
//     or script (by its name or by its bytes), an entry too large, damaged, encrypted or packed
//     in a way not read;
//   - not installed: any other file outside the list of pack_files.h (a read-me, a backups/
//     folder, extra pictures);
//   - the settings file, a texture, the export's preview.png and About.txt.
// The list's files may sit at the zip's top, under one folder, or under SAMPFUNCS/Velomark/ at
// either place.
//
// A release, and the backup kept before one is installed, hold one program, the plug-in, and
// only at its place beside the HUD's folder (SAMPFUNCS/Velomark.sf beside SAMPFUNCS/Velomark/);
// read by the release's rules, that one entry is taken and any other program still refused.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/pack/pack_files.h"

enum class PackRules { kPack, kRelease };

struct PackRefusal {
  std::string entry;     // as the zip names it, UTF-8; empty for the archive as a whole
  std::string text;      // "this pack holds a program, `x.asi`", "`a.png` is encrypted", ...
  bool foreign = false;  // what the pack holds is not a HUD's (a program, a link, a bad name)
};

struct PackReading {
  std::vector<PackRefusal> refusals;  // any refuses the whole pack
  std::vector<std::string> notInstalled;
  std::optional<std::vector<uint8_t>> settings;
  std::array<std::optional<std::vector<uint8_t>>, kTextureFileCount> textures;
  std::optional<std::vector<uint8_t>> preview;
  std::optional<std::vector<uint8_t>> about;
  // By the release's rules only.
  std::optional<std::vector<uint8_t>> plugin;
  std::optional<std::vector<uint8_t>> bundledTextures;
  // The HUD sits under SAMPFUNCS/Velomark/, laid out as in a game folder: the plug-in's place is
  // known, and a plug-in missing there is missing.
  bool gameFolderLayout = false;

  bool Refused() const { return !refusals.empty(); }
  bool HasLayout() const { return settings.has_value(); }
  bool HasLook() const;
};

PackReading ReadPack(std::span<const uint8_t> zip, PackRules rules = PackRules::kPack);

// The refusals for a player, one a line, ending with what follows from them ("nothing was
// installed").
std::string RefusalMessage(const std::vector<PackRefusal>& refusals, std::string_view outcome);
