// A pack tried without touching the game folder: its chosen part laid over the player's HUD in
// a private folder, where the plug-in's own readers check it and the preview draws it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/base/scratch_folder.h"
#include "sim/pack/pack_reading.h"
#include "sim/play/settings_check.h"
#include "sim/zip/zip_writer.h"

enum class PackPart { kBoth, kLayout, kLook };

// Reads the pack file, a file too large for any HUD refused before it is read. Throws SimError
// when it cannot be read.
PackReading ReadPackFile(const std::filesystem::path& pack, PackRules rules = PackRules::kPack);

// The pack's files of that part, named as in a pack: the settings file (the layout), the
// textures (the look), or both. Throws SimError when the pack holds nothing of that part.
std::vector<ZipFileToWrite> ChosenFiles(const PackReading& reading, PackPart part);

// The game folder's HUD with the chosen files over it, in a private folder of its own.
class StagedHud {
 public:
  // Throws SimError when the game folder's HUD cannot be read or the folder written.
  StagedHud(const std::filesystem::path& gameDir, const std::vector<ZipFileToWrite>& chosen);

  const std::filesystem::path& GameDir() const { return gameDir_; }

 private:
  ScratchFolder folder_;
  std::filesystem::path gameDir_;
};

struct PackTrial {
  SettingsCheck check;                   // of the staged HUD, as --check checks a game folder
  std::vector<std::string> undecodable;  // "`characters/0.png` does not decode: ..."

  // What keeps the chosen files from being installed: a picture that does not decode, or
  // settings the plug-in would not start with.
  bool Installable() const { return undecodable.empty() && check.errors == 0; }
};

// "`characters/0.png` does not decode as a picture" for each chosen texture that does not, as
// staged.
std::vector<std::string> UndecodablePictures(const StagedHud& staged,
                                             const std::vector<ZipFileToWrite>& chosen);

// Decodes every chosen texture and checks the staged HUD with the plug-in at modulePath.
PackTrial TryStagedHud(const StagedHud& staged, const std::vector<ZipFileToWrite>& chosen,
                       const std::filesystem::path& modulePath);
