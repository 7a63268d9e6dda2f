#include "sim/editor/private_folder.h"

#include <chrono>
#include <cstdint>
#include <system_error>

#include "sim/editor/random_token.h"
#include "sim/play/sim_error.h"
#include "sim/utf8_path.h"

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <unistd.h>
#  include <cerrno>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderPrefix = "velomark-edit-";
constexpr const char* kLockName = "velomark-editor.lock";
constexpr auto kUnlockedAge = std::chrono::minutes(1);

#if defined(_WIN32)

// Open, without sharing, for the process's life.
intptr_t HoldLock(const fs::path& lock) {
  const HANDLE file = CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(file);
}

void ReleaseLock(intptr_t lock) { CloseHandle(reinterpret_cast<HANDLE>(lock)); }

// Whether its editor still runs: the file is still open without sharing. Released again at
// once: nobody else wants it once the holder is gone.
bool LockHeld(const fs::path& lock) {
  const HANDLE file = CreateFileW(lock.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();  // held, or another user's: either way not ours
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
  }
  CloseHandle(file);
  return false;
}

#else

// Locked under another name and then renamed into place, so that no other editor can find the
// lock file before it is locked.
intptr_t HoldLock(const fs::path& lock) {
  fs::path making = lock;
  making += ".new";
  const int file = open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (file < 0) return -1;
  if (flock(file, LOCK_EX | LOCK_NB) != 0 || rename(making.c_str(), lock.c_str()) != 0) {
    close(file);
    return -1;
  }
  return file;
}

void ReleaseLock(intptr_t lock) { close(static_cast<int>(lock)); }

// A lock file this process may not open (another user's editor) counts as held.
bool LockHeld(const fs::path& lock) {
  const int file = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return errno != ENOENT;
  const bool held = flock(file, LOCK_SH | LOCK_NB) != 0;
  close(file);
  return held;
}

#endif

bool IsDeadEditorsFolder(const fs::directory_entry& entry) {
  std::error_code error;
  if (!Utf8Of(entry.path().filename()).starts_with(kFolderPrefix) || !entry.is_directory(error) ||
      entry.is_symlink(error)) {
    return false;
  }
  const fs::path lock = entry.path() / kLockName;
  if (fs::exists(lock, error)) return !LockHeld(lock);
  const auto written = fs::last_write_time(entry.path(), error);
  return !error && fs::file_time_type::clock::now() - written > kUnlockedAge;
}

}  // namespace

void RemoveDeadEditorsFolders(const fs::path& temporary) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary, error)) {
    if (!IsDeadEditorsFolder(entry)) continue;
    std::error_code ignored;  // another user's, or being removed by another editor
    fs::remove_all(entry.path(), ignored);
  }
}

PrivateFolder::PrivateFolder() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) throw SimError("there is no temporary folder: " + error.message());
  RemoveDeadEditorsFolders(temporary);
  path_ = temporary / (std::string(kFolderPrefix) + RandomHex128());
  fs::create_directory(path_, error);
  if (!error) lock_ = HoldLock(path_ / kLockName);
  if (error || lock_ == -1) {
    fs::remove_all(path_, error);
    throw SimError("cannot create the editor's private folder " + Utf8Of(path_));
  }
}

PrivateFolder::~PrivateFolder() {
  ReleaseLock(lock_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
