// The process's current folder, entered again when a scope ends: the plug-in reads its settings
// and textures in the current folder, so plays, checks and previews enter the game folder (or a
// private one) and must leave the caller where it was, however they end.
#pragma once

#include <filesystem>
#include <system_error>
#include <utility>

class CurrentFolderRestored {
 public:
  // Enters folder again when this goes; by default the current folder of now.
  explicit CurrentFolderRestored(std::filesystem::path folder = std::filesystem::current_path())
      : folder_(std::move(folder)) {}
  ~CurrentFolderRestored() {
    std::error_code ignored;  // nothing to tell from a destructor; the next entry reports
    std::filesystem::current_path(folder_, ignored);
  }
  CurrentFolderRestored(const CurrentFolderRestored&) = delete;
  CurrentFolderRestored& operator=(const CurrentFolderRestored&) = delete;

 private:
  std::filesystem::path folder_;
};
