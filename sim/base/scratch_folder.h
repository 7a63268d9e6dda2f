// A folder of its own for one piece of work (the editor's copy of the game folder, a pack laid
// out to be tried, an export's preview), removed with the object, inside the process's private
// folder (sim/base/private_temp.h), which nobody else can enter.
#pragma once

#include <filesystem>
#include <string_view>

class ScratchFolder {
 public:
  // A new folder named after its purpose and a random ending. Throws std::runtime_error, saying
  // why, when it cannot be made.
  explicit ScratchFolder(std::string_view purpose);
  // Removes the folder and what it holds; the current folder must be elsewhere by now (Windows
  // keeps a folder in use).
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
