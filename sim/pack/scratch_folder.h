// A folder of this process's own in the system's temporary folder, removed with the object: on
// POSIX made by mkdtemp (mode 0700, a name nobody can guess or take first), on Windows under the
// user's own temporary folder with a random name, created only if nothing holds it.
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
