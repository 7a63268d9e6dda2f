#include "sim/pack/pack_install.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <system_error>

#include "sim/pack/installed_hud.h"
#include "sim/pack/pack_files.h"
#include "sim/play/sim_error.h"
#include "sim/private_temp.h"
#include "sim/render/file_bytes.h"
#include "sim/render/file_save.h"
#include "sim/utf8_path.h"

// Sections: backups and their names · replacing the HUD's files all or none · install · undo.

namespace {

namespace fs = std::filesystem;

constexpr const char* kNothingInstalled = "nothing was installed";

// ---- Backups and their names

fs::path BackupsFolder(const fs::path& gameDir) { return GamePathOf(gameDir, kBackupsFolder); }

// "2026-12-13 18-05-09", the local time: what the player sees in the folder, sorted by name.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
  return text;
}

constexpr size_t kStampSize = 19;

// A backup's name, "<stamp>.zip" or "<stamp> (N).zip" for the Nth in one second, as the order
// in which they were made: (stamp, N).
std::optional<std::pair<std::string, int>> BackupOrder(const std::string& name) {
  if (name.size() < kStampSize + 4 || !name.ends_with(".zip")) return std::nullopt;
  const std::string stamp = name.substr(0, kStampSize);
  const std::string rest = name.substr(kStampSize, name.size() - kStampSize - 4);
  for (size_t i = 0; i < kStampSize; ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
    if (separator ? digit : !digit) return std::nullopt;
  }
  if (rest.empty()) return std::make_pair(stamp, 1);
  if (rest.size() < 4 || !rest.starts_with(" (") || !rest.ends_with(")")) return std::nullopt;
  const std::string number = rest.substr(2, rest.size() - 3);
  if (number.size() > 4 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::make_pair(stamp, std::stoi(number));
}

fs::path WriteBackup(const fs::path& gameDir, const std::vector<ZipFileToWrite>& hud) {
  const fs::path folder = BackupsFolder(gameDir);
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) error = CanCreateFilesIn(folder);
  if (IsLackOfRights(error)) {
    throw HudNotWritable("cannot write " + Utf8Of(folder) + ": " + error.message() + "; " +
                         kNothingInstalled + ". " + kNoRightsAdvice + ".");
  }
  if (error) {
    throw SimError("cannot make the backups folder " + Utf8Of(folder) + ": " + error.message() +
                   "; " + kNothingInstalled);
  }
  const std::vector<uint8_t> bytes = WriteZip(hud);
  const std::string stamp = Stamp();
  for (int n = 1; n < 1000; ++n) {
    fs::path path =
        folder / PathFromUtf8(stamp + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".zip");
    if (fs::exists(path, error)) continue;
    std::string writeError;
    if (!WriteFileAtomically(Utf8Of(path), bytes, writeError)) {
      throw SimError("cannot keep the HUD as it is: " + writeError + "; " + kNothingInstalled);
    }
    return path;
  }
  throw SimError("too many backups made this second in " + Utf8Of(folder));
}

std::optional<fs::path> NewestBackup(const fs::path& gameDir) {
  std::optional<std::pair<std::pair<std::string, int>, fs::path>> newest;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(BackupsFolder(gameDir), error)) {
    const auto order = BackupOrder(Utf8Of(entry.path().filename()));
    if (!order || !entry.is_regular_file(error)) continue;
    if (!newest || newest->first < *order) newest.emplace(*order, entry.path());
  }
  if (!newest) return std::nullopt;
  return newest->second;
}

// ---- Replacing the HUD's files all or none

struct HudChange {
  std::string name;
  std::optional<std::vector<uint8_t>> bytes;  // none: the file goes
};

const std::vector<uint8_t>* BytesIn(const std::vector<ZipFileToWrite>& files,
                                    const std::string& name) {
  for (const ZipFileToWrite& file : files) {
    if (file.name == name) return &file.bytes;
  }
  return nullptr;
}

std::string_view TextOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes one file of the HUD: the settings file as the editor saves it, a texture keeping its
// attributes. Empty when written, else why not.
std::string Apply(const fs::path& gameDir, const HudChange& change,
                  const std::vector<ZipFileToWrite>& before) {
  const fs::path path = GamePathOf(gameDir, change.name);
  if (!change.bytes) {
    std::error_code error;
    fs::remove(path, error);
    return error ? "cannot remove " + Utf8Of(path) + ": " + error.message() : "";
  }
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return "cannot make the folder " + Utf8Of(path.parent_path()) + ": " + error.message();
  FileSave saved;
  if (change.name == kPackSettingsName) {
    const std::vector<uint8_t>* previous = BytesIn(before, change.name);
    saved = SaveKeepingPrevious(
        path, TextOf(*change.bytes),
        previous ? std::optional<std::string_view>(TextOf(*previous)) : std::nullopt);
  } else {
    saved = SaveKeepingAttributes(path, TextOf(*change.bytes));
  }
  return saved.outcome == FileSaveOutcome::kSaved ? "" : saved.error;
}

// Every file is checked first; a failure after that puts back the files already changed, from
// before (the HUD as it was), and throws.
void ReplaceHudFiles(const fs::path& gameDir, const std::vector<HudChange>& changes,
                     const std::vector<ZipFileToWrite>& before) {
  for (const HudChange& change : changes) {
    if (!change.bytes) continue;
    const fs::path path = GamePathOf(gameDir, change.name);
    std::error_code error;
    if (!fs::exists(path.parent_path(), error)) continue;  // made when written
    const FileSave savable = SavableAsIs(path);
    if (savable.outcome == FileSaveOutcome::kNoRights) {
      throw HudNotWritable(savable.error + "; " + kNothingInstalled + ". " + kNoRightsAdvice + ".");
    }
    if (savable.outcome == FileSaveOutcome::kReadOnly) {
      throw HudNotWritable(savable.error + "; " + kNothingInstalled + ". " + kReadOnlyAdvice + ".");
    }
    if (savable.outcome != FileSaveOutcome::kSaved) {
      throw SimError(savable.error + "; " + kNothingInstalled);
    }
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    const std::string failure = Apply(gameDir, changes[i], before);
    if (failure.empty()) continue;
    for (size_t k = 0; k <= i; ++k) {
      const std::vector<uint8_t>* old = BytesIn(before, changes[k].name);
      const HudChange back{changes[k].name,
                           old ? std::optional<std::vector<uint8_t>>(*old) : std::nullopt};
      const fs::path path = GamePathOf(gameDir, back.name);
      if (back.bytes) {
        SaveKeepingAttributes(path, TextOf(*back.bytes));
      } else {
        std::error_code ignored;
        fs::remove(path, ignored);
      }
    }
    throw SimError(failure + "; the HUD is as it was");
  }
}

}  // namespace

// ---- Install

PackInstall InstallPack(const GameTarget& game, const PackChoice& choice) {
  std::error_code missing;
  if (!fs::is_directory(game.gameDir, missing)) {  // a mistyped folder is not made
    throw SimError("there is no game folder " + Utf8Of(game.gameDir) + "; " + kNothingInstalled);
  }
  const PackReading reading = ReadPackFile(choice.pack);
  if (reading.Refused()) throw SimError(RefusalMessage(reading.refusals, kNothingInstalled));
  std::vector<ZipFileToWrite> chosen;
  try {
    chosen = ChosenFiles(reading, choice.part);
  } catch (const SimError& error) {
    throw SimError(std::string(error.what()) + "; " + kNothingInstalled);
  }
  const StagedHud staged(game.gameDir, chosen);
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

  const std::vector<ZipFileToWrite> before = InstalledHud(game.gameDir);
  PackInstall install;
  install.backup = WriteBackup(game.gameDir, before);
  std::vector<HudChange> changes;
  for (const ZipFileToWrite& file : chosen) {
    changes.push_back({file.name, file.bytes});
    install.written.push_back(file.name);
  }
  try {
    ReplaceHudFiles(game.gameDir, changes, before);
  } catch (const SimError&) {
    std::error_code ignored;  // nothing was installed: nothing to undo
    fs::remove(install.backup, ignored);
    throw;
  }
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
  const PackReading reading = ReadPackFile(*newest);
  const bool empty = !reading.HasLayout() && !reading.HasLook();
  if (reading.Refused() && !(empty && reading.refusals.size() == 1)) {
    throw SimError("the backup " + Utf8Of(*newest) + " cannot be put back: " +
                   RefusalMessage(reading.refusals, "nothing was changed"));
  }
  const std::vector<ZipFileToWrite> before = InstalledHud(gameDir);
  const std::vector<ZipFileToWrite> backup = ChosenFiles(reading, PackPart::kBoth);
  PackUndo undo;
  undo.backup = *newest;
  std::vector<HudChange> changes;
  for (const std::string& name : HudFileNames()) {
    const std::vector<uint8_t>* kept = BytesIn(backup, name);
    const std::vector<uint8_t>* now = BytesIn(before, name);
    if (kept && now && *kept == *now) continue;  // as it was: not written again
    if (kept) {
      changes.push_back({name, *kept});
      undo.restored.push_back(name);
    } else if (BytesIn(before, name)) {
      changes.push_back({name, std::nullopt});
      undo.removed.push_back(name);
    }
  }
  ReplaceHudFiles(gameDir, changes, before);
  std::error_code ignored;
  fs::remove(*newest, ignored);
  return undo;
}
