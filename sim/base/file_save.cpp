// Sections: the helpers both systems share (following links); Windows (the
// read-only attribute, ReplaceFileW); POSIX (mode, owner, fsync of the file and its folder); the
// two entry points.
#include "sim/base/file_save.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "sim/base/file_bytes.h"
#include "sim/base/lack_of_rights.h"
#include "sim/base/utf8_path.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
  std::string quoted = Utf8Of(path);
  quoted.insert(quoted.begin(), '\'');
  quoted += '\'';
  return quoted;
}

// The file a chain of symbolic links ends at (the path itself when it is none); a chain too
// long, or a link that cannot be read, ends where it is.
fs::path FollowLinks(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

FileSave Refused(FileSaveOutcome outcome, std::string error) { return {outcome, std::move(error)}; }

#if defined(_WIN32)

FileSaveOutcome OutcomeOf(DWORD error) {
  return IsLackOfRightsWindowsError(error) ? FileSaveOutcome::kNoRights : FileSaveOutcome::kFailed;
}

std::string WindowsMessage(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// Whether Windows can tell ahead is the folder's security's to say; the write finds out.
FileSave Savable(const fs::path& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Refused(FileSaveOutcome::kReadOnly, Quoted(target) + " is read-only");
  }
  return {};
}

FileSave Save(const fs::path& target, std::string_view bytes, const fs::path&) {
  if (FileSave refusal = Savable(target); refusal.outcome != FileSaveOutcome::kSaved) {
    return refusal;
  }
  const bool exists = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
  const fs::path temporary = TemporaryPathBeside(target);
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return Refused(OutcomeOf(error), "cannot write in the folder " + Quoted(target.parent_path()) +
                                         ": " + WindowsMessage(error));
  }
  DWORD written = 0;
  const bool wrote =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size() && FlushFileBuffers(file);
  const DWORD writeError = GetLastError();
  CloseHandle(file);
  if (!wrote) {
    DeleteFileW(temporary.c_str());
    return Refused(FileSaveOutcome::kFailed,
                   "cannot write " + Quoted(temporary) + ": " + WindowsMessage(writeError));
  }
  // ReplaceFileW keeps the replaced file's attributes and security; a new file just moves in.
  if (exists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    return {};
  }
  if (MoveFileExW(temporary.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  const DWORD error = GetLastError();
  DeleteFileW(temporary.c_str());
  return Refused(OutcomeOf(error),
                 "cannot replace " + Quoted(target) + ": " + WindowsMessage(error));
}

#else

FileSaveOutcome OutcomeOf(int error) {
  return IsLackOfRightsErrno(error) ? FileSaveOutcome::kNoRights : FileSaveOutcome::kFailed;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The mode first taken by umask, and an owner another user's file had: set as the model has
// them. Changing the owner takes privileges; the group alone may still be ours to set.
void TakeModeAndOwner(int descriptor, const struct stat& model) {
  if ((fchown(descriptor, model.st_uid, model.st_gid) != 0)) {
    [[maybe_unused]] const int ignored = fchown(descriptor, static_cast<uid_t>(-1), model.st_gid);
  }
  fchmod(descriptor, model.st_mode & 07777);
}

// The folder's entry of the renamed file on the disk too; some file systems cannot, and then
// the rename is as safe as they make it.
void FlushFolder(const fs::path& folder) {
  const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// A file without any write permission is marked read-only (even root, who could write it, leaves
// it); one only others may write, or in a folder this program may not change, is not ours.
FileSave Savable(const fs::path& target) {
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && (existing.st_mode & 0222) == 0) {
    return Refused(FileSaveOutcome::kReadOnly, Quoted(target) + " is read-only");
  }
  if (exists && access(target.c_str(), W_OK) != 0) {
    return Refused(OutcomeOf(errno),
                   "cannot write " + Quoted(target) + ": " + std::strerror(errno));
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return Refused(OutcomeOf(errno),
                   "cannot write in the folder " + Quoted(folder) + ": " + std::strerror(errno));
  }
  return {};
}

FileSave Save(const fs::path& target, std::string_view bytes, const fs::path& modelFile) {
  if (FileSave refusal = Savable(target); refusal.outcome != FileSaveOutcome::kSaved) {
    return refusal;
  }
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  struct stat model = existing;
  const bool hasModel = exists ||
                        (!modelFile.empty() && stat(FollowLinks(modelFile).c_str(), &model) == 0);
  const fs::path temporary = TemporaryPathBeside(target);
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    return Refused(OutcomeOf(errno), "cannot write in the folder " + Quoted(target.parent_path()) +
                                         ": " + std::strerror(errno));
  }
  if (hasModel) TakeModeAndOwner(descriptor, model);
  const bool wrote = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  const int writeError = errno;
  if (close(descriptor) != 0 || !wrote) {
    unlink(temporary.c_str());
    return Refused(FileSaveOutcome::kFailed, "cannot write " + Quoted(temporary) + ": " +
                                                 std::strerror(wrote ? errno : writeError));
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return Refused(OutcomeOf(error),
                   "cannot replace " + Quoted(target) + ": " + std::strerror(error));
  }
  FlushFolder(target.parent_path());
  return {};
}

#endif

}  // namespace

FileSave SavableAsIs(const fs::path& path) { return Savable(FollowLinks(path)); }

FileSave SaveKeepingAttributes(const fs::path& path, std::string_view bytes,
                               const fs::path& modelFile) {
  return Save(FollowLinks(path), bytes, modelFile);
}

std::filesystem::path PreviousFileOf(const std::filesystem::path& path) {
  std::filesystem::path previous = path;
  previous += ".bak";
  return previous;
}

FileSave SaveKeepingPrevious(const std::filesystem::path& path, std::string_view bytes,
                             const std::optional<std::string_view>& previous) {
  FileSave saved = SavableAsIs(path);
  if (saved.outcome == FileSaveOutcome::kSaved && previous) {
    saved = SaveKeepingAttributes(PreviousFileOf(path), *previous, path);
  }
  if (saved.outcome == FileSaveOutcome::kSaved) saved = SaveKeepingAttributes(path, bytes);
  return saved;
}
