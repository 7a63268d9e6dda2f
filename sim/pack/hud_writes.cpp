#include "sim/pack/hud_writes.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "sim/base/file_bytes.h"
#include "sim/base/file_save.h"
#include "sim/base/lack_of_rights.h"
#include "sim/base/private_temp.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/pack_files.h"
#include "sim/play/sim_error.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <unistd.h>

#  include <cerrno>
#endif

// Sections: backups and their names · replacing the HUD's files all or none.

namespace fs = std::filesystem;

// ---- Backups and their names

fs::path BackupsFolder(const fs::path& gameDir) { return GamePathOf(gameDir, kBackupsFolder); }

namespace {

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

}  // namespace

bool CanBePutBack(const PackReading& backup) {
  const bool empty = !backup.HasLayout() && !backup.HasLook();
  return !backup.Refused() || (empty && backup.refusals.size() == 1);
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
  // Read back as an undo reads it: a HUD over the limits of a pack (a texture larger than any
  // pack may hold) would be lost, so it is not replaced.
  const PackReading readBack = ReadPack(bytes, PackRules::kRelease);
  if (!CanBePutBack(readBack)) {
    throw SimError("the HUD as it is could not be kept so that an undo puts it back: " +
                   RefusalMessage(readBack.refusals, kNothingInstalled));
  }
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

fs::path GameFileOf(const fs::path& gameDir, const std::string& name) {
  if (name == kReleasePluginName) return (gameDir / PathFromUtf8(name)).make_preferred();
  return GamePathOf(gameDir, name);
}

const std::vector<uint8_t>* BytesIn(const std::vector<ZipFileToWrite>& files,
                                    const std::string& name) {
  for (const ZipFileToWrite& file : files) {
    if (file.name == name) return &file.bytes;
  }
  return nullptr;
}

namespace {

std::string_view TextOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Whether another program holds the file so that it cannot be replaced or removed now. On
// Windows: a sharing violation when it is opened for writing, as a plug-in the game has loaded
// gives (opening it writes nothing). Elsewhere no game runs: a lock another process holds on it
// (flock) stands for that, which is how the tests hold it.
bool InUse(const fs::path& file) {
#if defined(_WIN32)
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(handle);
  return false;
#else
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(descriptor);  // releases the lock, if it was taken
  return held;
#endif
}

// Writes one file of the HUD: the settings file as the editor saves it, a texture keeping its
// attributes. Empty when written, else why not.
std::string Apply(const fs::path& gameDir, const HudChange& change,
                  const std::vector<ZipFileToWrite>& before) {
  const fs::path path = GameFileOf(gameDir, change.name);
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

}  // namespace

void CheckHudFilesWritable(const fs::path& gameDir, const std::vector<HudChange>& changes) {
  for (const HudChange& change : changes) {
    if (change.name == kReleasePluginName && InUse(GameFileOf(gameDir, change.name))) {
      throw SimError(Utf8Of(GameFileOf(gameDir, change.name)) + " is in use, by the game " +
                     "most likely, and cannot be replaced while it is: close the game, then " +
                     "try again; " + kNothingInstalled);
    }
    if (!change.bytes) continue;
    const fs::path path = GameFileOf(gameDir, change.name);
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
}

void ReplaceHudFiles(const fs::path& gameDir, const std::vector<HudChange>& changes,
                     const std::vector<ZipFileToWrite>& before) {
  CheckHudFilesWritable(gameDir, changes);
  for (size_t i = 0; i < changes.size(); ++i) {
    const std::string failure = Apply(gameDir, changes[i], before);
    if (failure.empty()) continue;
    for (size_t k = 0; k <= i; ++k) {
      const std::vector<uint8_t>* old = BytesIn(before, changes[k].name);
      const HudChange back{changes[k].name,
                           old ? std::optional<std::vector<uint8_t>>(*old) : std::nullopt};
      const fs::path path = GameFileOf(gameDir, back.name);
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
