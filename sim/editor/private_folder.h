// The editor's private folder, velomark-edit-<random> in the system's temporary folder, and the
// ones editors left there when they were killed. Each editor holds a lock file in its folder for
// as long as it runs (POSIX: flock on velomark-editor.lock; Windows: the file kept open without
// sharing), so a folder whose lock anybody can take is a dead editor's, and the next editor to
// start removes it. A folder without a lock file (an editor killed before it made one, or an
// older version's) is removed once it is a minute old.
#pragma once

#include <cstdint>
#include <filesystem>

class PrivateFolder {
 public:
  // Removes the dead editors' folders, then makes and locks a new one. Throws SimError when it
  // cannot.
  PrivateFolder();
  // Removes the folder; the current folder must be elsewhere by now (Windows keeps it).
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  intptr_t lock_ = -1;  // the lock file's descriptor, or its HANDLE on Windows
};

// Removes the folders of editors that no longer run from the temporary folder.
void RemoveDeadEditorsFolders(const std::filesystem::path& temporary);
