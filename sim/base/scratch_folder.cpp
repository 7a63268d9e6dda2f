#include "sim/base/scratch_folder.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "sim/base/private_temp.h"
#include "sim/base/utf8_path.h"

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view purpose) {
  std::string error;
  const fs::path process = ProcessFolder(error);
  if (process.empty()) throw std::runtime_error("cannot make a private folder: " + error);
  // Within the process's own folder, which nobody else may enter: a random name, made only
  // where nothing stands.
  path_ = TemporaryPathBeside(process / PathFromUtf8(std::string(purpose)));
  std::error_code made;
  if (!fs::create_directory(path_, made) || made) {
    throw std::runtime_error("cannot make a private folder in " + Utf8Of(process) +
                             (made ? ": " + made.message() : ": the name is taken"));
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
