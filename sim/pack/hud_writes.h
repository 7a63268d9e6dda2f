// What installs and undos share: the backups of SAMPFUNCS/Velomark/backups/ (named by date and
// time, newest found by name) and replacing a game folder's HUD files all or none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/pack/pack_reading.h"
#include "sim/play/sim_error.h"
#include "sim/zip/zip_writer.h"

inline constexpr const char* kBackupsFolder = "backups";
inline constexpr const char* kNothingInstalled = "nothing was installed";

// Thrown when this program may not write the game folder's HUD (the folder, a file marked
// read-only, a read-only disk): nothing was installed, and the words say what the player can do.
class HudNotWritable : public SimError {
 public:
  using SimError::SimError;
};

std::filesystem::path BackupsFolder(const std::filesystem::path& gameDir);

// Whether a backup, read by the release rules (it may hold the plug-in), can be put back: not
// refused, or refused only for holding nothing (there was no HUD to keep).
bool CanBePutBack(const PackReading& backup);

// Writes the files as a new backup pack; throws SimError ending in kNothingInstalled when it
// cannot.
std::filesystem::path WriteBackup(const std::filesystem::path& gameDir,
                                  const std::vector<ZipFileToWrite>& files);

std::optional<std::filesystem::path> NewestBackup(const std::filesystem::path& gameDir);

// Where a file an install writes lies in the game folder: a pack name ("characters/0.png") in
// the plug-in's folder, or the plug-in itself (kReleasePluginName).
std::filesystem::path GameFileOf(const std::filesystem::path& gameDir, const std::string& name);

struct HudChange {
  std::string name;                           // as GameFileOf takes it
  std::optional<std::vector<uint8_t>> bytes;  // none: the file goes
};

// The bytes of the file of that name among files; null when it is not there.
const std::vector<uint8_t>* BytesIn(const std::vector<ZipFileToWrite>& files,
                                    const std::string& name);

// Throws SimError ending in kNothingInstalled, naming the file, when one of the changes may not
// be written (a read-only file, a folder this program may not write), or when the plug-in is to
// be replaced or removed while another program holds it (the game runs): the words then say to
// close the game first.
void CheckHudFilesWritable(const std::filesystem::path& gameDir,
                           const std::vector<HudChange>& changes);

// Every file is checked writable first (a failure throws ending in kNothingInstalled); a
// failure after that puts back the files already changed from before (the files as they were)
// and throws ending in "the HUD is as it was". The settings file is saved as the editor saves
// it, the others keeping their attributes.
void ReplaceHudFiles(const std::filesystem::path& gameDir, const std::vector<HudChange>& changes,
                     const std::vector<ZipFileToWrite>& before);
