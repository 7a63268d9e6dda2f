/*
 * Installs a pack's chosen files into a game folder and undoes the newest install. InstallPack
 * makes every check before writing anything, then backs up the current HUD and only then replaces
 * files. UndoLastInstall reads the newest backup as a release, compares it name by name with what
 * is installed, and writes back, removes or leaves each file. It deletes the backup once that
 * succeeds.
 */
#include "sim/pack/pack_install.h"

#include <optional>
#include <system_error>

#include "sim/base/utf8_path.h"
#include "sim/pack/installed_hud.h"
#include "sim/pack/pack_files.h"
#include "sim/pack/pack_screen.h"
#include "sim/play/preview.h"
#include "sim/play/sim_error.h"

// Sections: install · undo.

namespace fs = std::filesystem;

// ---- Install

namespace {

// A layout the chosen files bring (the player's own, kept by a look-only install, is theirs
// already) that leaves widgets lost is refused, unless the player said so.
void RefuseALostHud(const PackReading& reading, const PackChoice& choice,
                    const std::filesystem::path& gameDir, const SettingsCheck& check) {
  // A look-only install keeps the player's own layout, so it cannot lose a widget; anyway skips
  // the check on the player's word.
  if (choice.anyway || choice.part == PackPart::kLook) return;
  std::vector<LostWidget> lost = WidgetsLost(check);
  if (lost.empty()) return;
  std::optional<std::string> otherScreen =
      OtherScreenWords(reading, choice.screen ? choice.screen : MainDisplaySize(), gameDir);
  std::string words =
      "this pack would leave you without part of your HUD, drawn wholly off the screen while the "
      "game's own is switched off:\n" +
      LostWidgetLines(lost, "  ");
  if (otherScreen) words += *otherScreen + "\n";
  throw HudWouldBeLost(words + kNothingInstalled, std::move(lost), std::move(otherScreen));
}

}  // namespace

void ReplaceKeepingBackup(const fs::path& gameDir, const std::vector<HudChange>& changes,
                          const std::vector<ZipFileToWrite>& before, const fs::path& backup) {
  try {
    ReplaceHudFiles(gameDir, changes, before);
  } catch (const SimError&) {
    std::error_code ignored;  // nothing was installed: nothing to undo
    fs::remove(backup, ignored);
    throw;
  }
}

PackInstall InstallPack(const GameTarget& game, const PackChoice& choice) {
  // The error_code form turns a path that cannot be examined into false rather than an exception.
  std::error_code missing;
  if (!fs::is_directory(game.gameDir, missing)) {  // a mistyped folder is not made
    throw SimError("there is no game folder " + Utf8Of(game.gameDir) + "; " + kNothingInstalled);
  }
  const PackReading reading = ReadPackFile(choice.pack);
  if (reading.Refused()) throw SimError(RefusalMessage(reading.refusals, kNothingInstalled));
  std::vector<ZipFileToWrite> chosen;
  try {
    // ChosenFiles throws when the pack lacks the chosen part; its words gain the same ending as
    // every other refusal here.
    chosen = ChosenFiles(reading, choice.part);
  } catch (const SimError& error) {
    throw SimError(std::string(error.what()) + "; " + kNothingInstalled);
  }
  const StagedHud staged(game.gameDir, chosen);
  // The trial runs on a staged copy, so undecodable pictures and settings the plug-in rejects are
  // found before the game folder is touched.
  const PackTrial trial = TryStagedHud(staged, chosen, game.module);
  if (!trial.Installable()) {
    std::string message;
    for (const std::string& line : trial.undecodable) message += line + "\n";
    if (trial.check.errors > 0) {
      for (const CheckProblem& problem : trial.check.problems) message += problem.text + "\n";
      message += "the plug-in would not start with these settings\n";
    }
    throw SimError(message + kNothingInstalled);
  }
  RefuseALostHud(reading, choice, game.gameDir, trial.check);

  // The HUD as it is now is read only after every check has passed, and the backup is written
  // before any file is replaced.
  const std::vector<ZipFileToWrite> before = InstalledHud(game.gameDir);
  PackInstall install;
  install.backup = WriteBackup(game.gameDir, before);
  std::vector<HudChange> changes;
  for (const ZipFileToWrite& file : chosen) {
    const std::vector<uint8_t>* now = BytesIn(before, file.name);
    // written names every chosen file, while changed names only those that were absent or held
    // other bytes, so reinstalling the same pack writes all and changes none.
    if (now == nullptr || *now != file.bytes) install.changed.push_back(file.name);
    changes.push_back({file.name, file.bytes});
    install.written.push_back(file.name);
  }
  ReplaceKeepingBackup(game.gameDir, changes, before, install.backup);
  install.notInstalled = reading.notInstalled;
  install.warnings = trial.check.warnings;
  return install;
}

// ---- Undo

PackUndo UndoLastInstall(const fs::path& gameDir) {
  const std::optional<fs::path> newest = NewestBackup(gameDir);
  if (!newest) {
    throw SimError("there is no install to undo: " + Utf8Of(BackupsFolder(gameDir)) +
                   " holds no backup");
  }
  // Backups are our own, and a release's holds its plug-in.
  const PackReading reading = ReadPackFile(*newest, PackRules::kRelease);
  if (!CanBePutBack(reading)) {
    throw SimError("the backup " + Utf8Of(*newest) + " cannot be put back: " +
                   RefusalMessage(reading.refusals, "nothing was changed"));
  }
  std::vector<ZipFileToWrite> before = InstalledHud(gameDir);
  std::vector<ZipFileToWrite> backup = ChosenFiles(reading, PackPart::kBoth);
  std::vector<std::string> names = HudFileNames();
  // A backup in the game folder's layout came from a release install, so the plug-in is compared
  // too: put back from the backup, or removed when the backup lacks it.
  if (reading.gameFolderLayout) {
    names.emplace_back(kReleasePluginName);
    if (auto plugin = InstalledPlugin(gameDir)) before.push_back(std::move(*plugin));
    if (reading.plugin) backup.push_back({std::string(kReleasePluginName), *reading.plugin});
  }
  PackUndo undo;
  undo.backup = *newest;
  std::vector<HudChange> changes;
  // For each name: equal on both sides is left alone, present only in the backup is written back,
  // present only now is removed because the install added it, and present in neither is skipped.
  for (const std::string& name : names) {
    const std::vector<uint8_t>* kept = BytesIn(backup, name);
    const std::vector<uint8_t>* now = BytesIn(before, name);
    if (kept && now && *kept == *now) continue;  // rewritten, the settings' .bak would change
    if (kept) {
      changes.push_back({name, *kept});
      undo.restored.push_back(name);
    } else if (now) {
      changes.push_back({name, std::nullopt});
      undo.removed.push_back(name);
    }
  }
  ReplaceHudFiles(gameDir, changes, before);
  std::error_code ignored;
  // The backup goes only after ReplaceHudFiles has returned, so a throw from it leaves the backup
  // for another try.
  fs::remove(*newest, ignored);
  return undo;
}
