// The editor's private copy of the game folder: a folder "game-<n>" in the process's
// private folder (sim/private_temp.h), which no other user can enter; removed with the session.
#pragma once

#include <filesystem>

class PrivateFolder {
 public:
  // Makes the folder, which must not exist yet. Throws SimError when it cannot.
  PrivateFolder();
  // Removes the folder; the current folder must be elsewhere by now (Windows keeps it).
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
