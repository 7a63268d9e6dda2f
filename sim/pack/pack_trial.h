// A pack tried without touching the game folder: its chosen part laid over the player's HUD in
// a private folder, where the plug-in's own readers check it and the preview draws it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/base/scratch_folder.h"
#include "sim/pack/pack_reading.h"
#include "sim/play/settings_check.h"
#include "sim/zip/zip_writer.h"

enum class PackPart { kBoth, kLayout, kLook };

// The parts' names, as the editor's routes and its page spell them: the one list of them.
struct PackPartName {
  PackPart part;
  std::string_view name;
};
inline constexpr PackPartName kPackPartNames[] = {
    {PackPart::kBoth, "both"}, {PackPart::kLayout, "layout"}, {PackPart::kLook, "look"}};

constexpr std::string_view NameOf(PackPart part) {
  for (const PackPartName& row : kPackPartNames) {
    if (row.part == part) return row.name;
  }
  return {};
}

constexpr std::optional<PackPart> PackPartNamed(std::string_view name) {
  for (const PackPartName& row : kPackPartNames) {
    if (row.name == name) return row.part;
  }
  return std::nullopt;
}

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
