// Installing a pack into a game folder, and undoing the last install.
//
// Before anything is written the HUD as it is goes into SAMPFUNCS/Velomark/backups/ as a pack
// named by the date and time; undo installs the newest backup back, byte for byte, and removes
// it, so undoing again goes one install further back. An install writes only the settings file
// (as the editor saves it: attributes and links kept, flushed, the previous content kept as
// Velomark.ini.bak) and the eighteen textures, and writes all of them or none: every file is
// checked writable first, and a failure midway puts back what was already written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/pack/pack_trial.h"
#include "sim/play/game_target.h"
#include "sim/play/sim_error.h"

inline constexpr const char* kBackupsFolder = "backups";

// Thrown when this program may not write the game folder's HUD (the folder, a file marked
// read-only, a read-only disk): nothing was installed, and the words say what the player can do.
class HudNotWritable : public SimError {
 public:
  using SimError::SimError;
};

// Which pack, and which part of it, to install.
struct PackChoice {
  std::filesystem::path pack;  // absolute
  PackPart part = PackPart::kBoth;
};

struct PackInstall {
  std::filesystem::path backup;           // the HUD as it was
  std::vector<std::string> written;       // pack names
  std::vector<std::string> notInstalled;  // the pack's entries outside the list
  int warnings = 0;                       // of the installed settings
};

// Throws HudNotWritable, or SimError with the reason and "nothing was installed" (a refused pack, a part it lacks,
// a picture that does not decode, settings the plug-in would not start with, a file that may
// not be written), or "the HUD is as it was" when a write failed midway.
// The game target's plug-in checks the settings before they are installed.
PackInstall InstallPack(const GameTarget& game, const PackChoice& choice);

struct PackUndo {
  std::filesystem::path backup;       // the backup that was put back, now removed
  std::vector<std::string> restored;  // pack names
  std::vector<std::string> removed;   // files the install had added
};

// Throws SimError when there is no backup, or it cannot be put back (the HUD then as it was);
// HudNotWritable when this program may not write it.
PackUndo UndoLastInstall(const std::filesystem::path& gameDir);
