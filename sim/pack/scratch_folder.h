// A folder of its own for one piece of work, removed with the object, inside the process's
// private folder (sim/private_temp.h), which nobody else can enter.
#pragma once

#include <filesystem>
#include <string_view>

class ScratchFolder {
 public:
  // Throws SimError when it cannot be made.
  explicit ScratchFolder(std::string_view purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
