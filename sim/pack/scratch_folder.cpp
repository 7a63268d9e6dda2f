/*
 * Makes a new, uniquely named folder under the system's temporary folder for one piece of work,
 * and deletes it with everything in it when the object is destroyed.
 */
#include "sim/pack/scratch_folder.h"

#include <string>
#include <system_error>
#include <vector>

#include "sim/play/sim_error.h"
#include "sim/render/file_bytes.h"
#include "sim/utf8_path.h"

#if !defined(_WIN32)
#  include <stdlib.h>
#endif

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view purpose) {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) throw SimError("there is no temporary folder: " + error.message());
  const fs::path stem = temporary / PathFromUtf8("velomark-" + std::string(purpose));
#if defined(_WIN32)
  path_ = TemporaryPathBeside(stem);
  // create_directory returns false when the path already exists, so an existing folder is refused
  // rather than reused.
  if (!fs::create_directory(path_, error) || error) {
    throw SimError("cannot make a private folder in " + Utf8Of(temporary));
  }
#else
  std::string name = Utf8Of(stem) + "-XXXXXX";
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw SimError("cannot make a private folder in " + Utf8Of(temporary));
  }
  path_ = PathFromUtf8(buffer.data());
#endif
}

ScratchFolder::~ScratchFolder() {
  // Removal errors are ignored so the destructor never throws.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
