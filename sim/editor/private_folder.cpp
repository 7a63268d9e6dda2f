#include "sim/editor/private_folder.h"

#include <atomic>
#include <string>
#include <system_error>

#include "sim/play/sim_error.h"
#include "sim/private_temp.h"
#include "sim/utf8_path.h"

namespace fs = std::filesystem;

PrivateFolder::PrivateFolder() {
  std::string failure;
  const fs::path folder = ProcessFolder(failure);
  if (folder.empty()) throw SimError("cannot make the editor's private folder: " + failure);
  static std::atomic<unsigned> sessions{0};  // a process may hold more than one session
  const fs::path path = folder / ("game-" + std::to_string(sessions++));
  std::error_code error;
  // false without an error when something stands there already: not a folder of this session's.
  if (!fs::create_directory(path, error)) {
    throw SimError("cannot create the editor's private folder " + Utf8Of(path) +
                   (error ? ": " + error.message() : ": it exists already"));
  }
  path_ = path;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
