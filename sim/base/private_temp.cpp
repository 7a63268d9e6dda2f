// Sections: names and random digits; the platform's calls (the folder, exclusive files, the
// lock, a dead folder); the process's folder; the files.
#include "sim/base/private_temp.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>

#include "sim/base/utf8_path.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/stat.h>
#  include <unistd.h>
#  include <cerrno>
#  include <cstdlib>
#  include <ctime>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderPrefix = "velomark-private-";
constexpr const char* kLockName = "velomark.lock";
constexpr int kUnlockedAgeSeconds = 60;

std::string RandomHex16() {
  std::random_device random;
  const uint64_t token = (static_cast<uint64_t>(random()) << 32) ^ random();
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016" PRIx64, token);
  return digits;
}

#if defined(_WIN32)

// IsLackOfRights (sim/base/lack_of_rights.h) reads the system's numbers as they are.
std::error_code LastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// The user's own temporary folder is private already; the random name keeps processes apart.
std::error_code MakeFolder(const fs::path& temporary, fs::path& made) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    made = temporary / (std::string(kFolderPrefix) + RandomHex16());
    if (CreateDirectoryW(made.c_str(), nullptr)) return {};
    if (GetLastError() != ERROR_ALREADY_EXISTS) return LastError();
  }
  return std::make_error_code(std::errc::file_exists);
}

std::error_code WriteNew(const fs::path& path, std::span<const uint8_t> bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  std::error_code error;
  size_t done = 0;
  while (!error && done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) error = LastError();
    done += written;
  }
  CloseHandle(file);
  if (error) DeleteFileW(path.c_str());
  return error;
}

intptr_t HoldLock(const fs::path& folder) {
  const HANDLE file = CreateFileW((folder / kLockName).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(file);
}

void ReleaseLock(intptr_t lock) { CloseHandle(reinterpret_cast<HANDLE>(lock)); }

// Held while the file is open without sharing; released again at once: nobody else wants it
// once the holder is gone.
bool IsDeadFolder(const fs::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_directory(error) || entry.is_symlink(error)) return false;
  const fs::path lock = entry.path() / kLockName;
  const HANDLE file = CreateFileW(lock.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return true;
  }
  const DWORD cause = GetLastError();  // held, or not ours: either way not to be removed
  if (cause != ERROR_FILE_NOT_FOUND && cause != ERROR_PATH_NOT_FOUND) return false;
  const auto written = fs::last_write_time(entry.path(), error);
  return !error &&
         fs::file_time_type::clock::now() - written > std::chrono::seconds(kUnlockedAgeSeconds);
}

#else

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code MakeFolder(const fs::path& temporary, fs::path& made) {
  std::string pattern = (temporary / (std::string(kFolderPrefix) + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return LastError();
  made = pattern;
  return {};
}

std::error_code WriteNew(const fs::path& path, std::span<const uint8_t> bytes) {
  // The usual rights, as the umask leaves them: the files in the private folder are kept from
  // others by the folder, and a file saved elsewhere is the player's.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file < 0) return LastError();
  std::error_code error;
  size_t done = 0;
  while (!error && done < bytes.size()) {
    const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno != EINTR) error = LastError();
    if (written > 0) done += static_cast<size_t>(written);
  }
  if (close(file) != 0 && !error) error = LastError();
  if (error) unlink(path.c_str());
  return error;
}

// Locked under another name and then renamed into place, so that no other process of this user
// finds the lock file before it is locked.
intptr_t HoldLock(const fs::path& folder) {
  const fs::path lock = folder / kLockName;
  fs::path making = lock;
  making += ".new";
  const int file = open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return -1;
  if (flock(file, LOCK_EX | LOCK_NB) != 0 || rename(making.c_str(), lock.c_str()) != 0) {
    close(file);
    return -1;
  }
  return file;
}

void ReleaseLock(intptr_t lock) { close(static_cast<int>(lock)); }

// Only this user's own folders, and in them only a plain lock file, opened without waiting (a
// FIFO never blocks) and without following a link.
bool IsDeadFolder(const fs::directory_entry& entry) {
  struct stat folder {};
  if (lstat(entry.path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
      folder.st_uid != geteuid()) {
    return false;
  }
  const fs::path lock = entry.path() / kLockName;
  struct stat lockStatus {};
  if (lstat(lock.c_str(), &lockStatus) != 0) {
    return errno == ENOENT && std::time(nullptr) - folder.st_mtime > kUnlockedAgeSeconds;
  }
  if (!S_ISREG(lockStatus.st_mode)) return false;  // not a lock this program made
  const int file = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  const bool held = flock(file, LOCK_SH | LOCK_NB) != 0;
  close(file);
  return !held;
}

#endif

// The folder and its lock, removed when the process ends.
class Folder {
 public:
  Folder() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) {
      failure_ = "there is no temporary folder: " + error.message();
      return;
    }
    RemoveDeadProcessFolders(temporary);
    error = MakeFolder(temporary, path_);
    if (error) {
      failure_ = "cannot create a private folder in " + Utf8Of(temporary) + ": " + error.message();
      path_.clear();
      return;
    }
    lock_ = HoldLock(path_);
    if (lock_ == -1) {
      failure_ = "cannot lock the private folder " + Utf8Of(path_) + ": " + LastError().message();
      fs::remove_all(path_, error);
      path_.clear();
    }
  }
  ~Folder() {
    if (path_.empty()) return;
    ReleaseLock(lock_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const fs::path& Path() const { return path_; }
  const std::string& Failure() const { return failure_; }

 private:
  fs::path path_;
  intptr_t lock_ = -1;  // the lock file's descriptor, or its HANDLE on Windows
  std::string failure_;
};

}  // namespace

fs::path ProcessFolder(std::string& error) {
  static std::mutex making;
  static std::unique_ptr<Folder> folder;
  const std::lock_guard<std::mutex> lock(making);
  if (folder == nullptr || folder->Path().empty()) folder = std::make_unique<Folder>();
  error = folder->Failure();
  return folder->Path();
}

std::error_code WriteNewFile(const fs::path& path, std::span<const uint8_t> bytes) {
  return WriteNew(path, bytes);
}

std::error_code CanCreateFilesIn(const fs::path& folder) {
  const fs::path probe = TemporaryPathBeside(folder / "velomark-probe");
  const std::error_code error = WriteNew(probe, {});
  std::error_code ignored;
  if (!error) fs::remove(probe, ignored);
  return error;
}

fs::path TemporaryPathBeside(const fs::path& path) {
  fs::path temporary = path;
  temporary += std::string(".").append(RandomHex16()).append(".tmp");
  return temporary;
}

void RemoveDeadProcessFolders(const fs::path& temporary) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary, error)) {
    // Compared in the system's own spelling: another program's name need not be valid UTF-16.
    if (!entry.path().filename().native().starts_with(PathFromUtf8(kFolderPrefix).native()) ||
        !IsDeadFolder(entry)) {
      continue;
    }
    std::error_code ignored;  // being removed by another process
    fs::remove_all(entry.path(), ignored);
  }
}
