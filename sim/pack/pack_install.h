// Installing a pack into a game folder, and undoing the last install (of a pack or a release).
//
// Before anything is written the HUD as it is goes into SAMPFUNCS/Velomark/backups/ as a pack
// named by the date and time; undo installs the newest backup back, byte for byte, and removes
// it, so undoing again goes one install further back. An install writes only the settings file
// (as the editor saves it: attributes and links kept, flushed, the previous content kept as
// Velomark.ini.bak) and the eighteen textures, and writes all of them or none: every file is
// checked writable first, and a failure midway puts back what was already written.
//
// A layout that would leave the player without part of their HUD (sim/play/hud_loss.h) is not
// installed without their word (anyway): the check runs before anything is written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/pack/hud_writes.h"
#include "sim/pack/pack_trial.h"
#include "sim/play/game_target.h"
#include "sim/play/hud_loss.h"
#include "sim/play/screen_size.h"

// Which pack, and which part of it, to install.
struct PackChoice {
  std::filesystem::path pack;  // absolute
  PackPart part = PackPart::kBoth;
  // Installs a layout that leaves widgets lost (the player's word, asked for).
  bool anyway = false;
  // The player's screen; none: the main display's, if known. Only for the words of a refusal.
  std::optional<ScreenSize> screen;
};

// Thrown when the pack's layout would leave the player without the lost widgets and the choice
// is not anyway: nothing was installed. The words name the widgets, and offer the fit when the
// pack was made at a screen of other proportions than the player's (otherScreen).
class HudWouldBeLost : public SimError {
 public:
  HudWouldBeLost(const std::string& words, std::vector<LostWidget> widgets,
                 std::optional<std::string> screenWords)
      : SimError(words), lost(std::move(widgets)), otherScreen(std::move(screenWords)) {}

  std::vector<LostWidget> lost;
  std::optional<std::string> otherScreen;  // sim/pack/pack_screen.h's OtherScreenWords
};

struct PackInstall {
  std::filesystem::path backup;           // the HUD as it was
  std::vector<std::string> written;       // pack names
  std::vector<std::string> changed;       // of those, the ones whose bytes were not these before
  std::vector<std::string> notInstalled;  // the pack's entries outside the list
  int warnings = 0;                       // of the installed settings
};

// ReplaceHudFiles (sim/pack/hud_writes.h) after the HUD as it was (before) was kept in backup by
// WriteBackup: a failure removes the backup again, as nothing was installed, and throws on.
void ReplaceKeepingBackup(const std::filesystem::path& gameDir,
                          const std::vector<HudChange>& changes,
                          const std::vector<ZipFileToWrite>& before,
                          const std::filesystem::path& backup);

// Throws SimError with the reason and "nothing was installed" (a refused pack, a part it lacks,
// a picture that does not decode, settings the plug-in would not start with, a file that may
// not be written), HudWouldBeLost, or "the HUD is as it was" when a write failed midway.
// The game target's plug-in checks the settings before they are installed.
PackInstall InstallPack(const GameTarget& game, const PackChoice& choice);

struct PackUndo {
  std::filesystem::path backup;       // the backup that was put back, now removed
  std::vector<std::string> restored;  // those that differed: pack names, kReleasePluginName
  std::vector<std::string> removed;   // files the install had added
};

// A backup kept before a release was installed holds the plug-in too, laid out as in the game
// folder: the plug-in is put back, or removed when the backup lacks it. Any other backup leaves
// the plug-in alone. Throws SimError when there is no backup, or it cannot be put back (the HUD
// then as it was).
PackUndo UndoLastInstall(const std::filesystem::path& gameDir);
