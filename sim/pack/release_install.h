// Updating a game folder to a new release (Velomark.zip) while keeping what the player set.
//
// The release is read as a stranger's pack is (pack_reading.h), but may and must hold the
// plug-in at its place, SAMPFUNCS/Velomark.sf, with the bundled settings file, the eighteen
// textures and the list of every texture a release has bundled; it is checked against the
// SHA256SUMS beside it, when there is one. The plug-in is replaced; a texture is replaced only
// when it is one a release bundled under its name (the player never changed it), and otherwise
// kept as the player's; the player's settings file is kept, with the keys the new version's
// bundled file has and it lacks added (settings_update.h). Before anything is written the
// install as it is, plug-in included, goes into SAMPFUNCS/Velomark/backups/, laid out as in the
// game folder, so that --undo-install puts all of it back; the files are written all or none.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/pack/settings_update.h"
#include "sim/play/game_target.h"

enum class ReleaseFileOutcome {
  kReplaced,   // by the release's
  kAdded,      // the game folder lacked it
  kKept,       // the player's own, kept
  kUnchanged,  // already the release's
  kKeysAdded,  // the player's settings, with the new version's keys added
};

struct ReleaseFileDone {
  std::string name;  // from the game folder, '/' between folders
  ReleaseFileOutcome outcome;
};

struct ReleaseInstall {
  bool checksumChecked = false;  // against SHA256SUMS beside the release
  std::filesystem::path backup;  // empty when nothing needed writing
  std::vector<ReleaseFileDone> files;
  std::vector<AddedSetting> addedSettings;
  std::vector<std::string> notInstalled;  // the release's entries never written (its read-me)
};

// Throws SimError with the reason and "nothing was installed" (no game folder, a checksum that
// differs, a refused or incomplete release, a picture that does not decode, a file that may not
// be written, the plug-in in use by the running game), or "the HUD is as it was" when a write
// failed midway.
ReleaseInstall InstallRelease(const std::filesystem::path& gameDir,
                              const std::filesystem::path& release);
