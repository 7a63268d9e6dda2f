#include "sim/play/preview_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "sim/base/lack_of_rights.h"
#include "sim/base/private_temp.h"
#include "sim/base/utf8_path.h"
#include "sim/play/preview.h"
#include "sim/play/sim_error.h"

#if defined(_WIN32)
#  include <windows.h>

// Uses windows.h's types: after it, in a block of its own so that sorting keeps it there.
#  include <shlobj.h>
#endif

namespace {

namespace fs = std::filesystem;

// Whether the folder can be made (if missing) and written, found by writing a file into it or
// into the nearest folder above it that exists, so that nothing is left behind; false only for
// a lack of rights, so that any other failure shows where it happens.
bool Writable(const fs::path& folder) {
  std::error_code error;
  fs::path existing = folder;
  while (!fs::exists(existing, error) && existing.has_relative_path()) {
    existing = existing.parent_path();
  }
  return !IsLackOfRights(CanCreateFilesIn(existing));
}

#if defined(_WIN32)
// The shell's older call: the same folder, from shell32 alone.
fs::path PicturesFolder() {
  wchar_t folder[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return {};
  }
  return folder;
}
#else
// The value of XDG_PICTURES_DIR="$HOME/..." in user-dirs.dirs, "" when it sets none.
std::string UserDirsPictures(const std::string& home) {
  std::ifstream dirs(fs::path(home) / ".config" / "user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(dirs, line);) {
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

fs::path PicturesFolder() {
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures) {
    return pictures;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  const std::string named = UserDirsPictures(home);
  return named.empty() ? fs::path(home) / "Pictures" : fs::path(named);
}
#endif

}  // namespace

PreviewFolder ChoosePreviewFolder(const fs::path& gameDir) {
  const fs::path inGame = gameDir / kPreviewFolder;
  if (Writable(inGame)) return {inGame, false};
  const fs::path pictures = PicturesFolder();
  const fs::path absolute = fs::absolute(gameDir);
  const fs::path name = absolute.filename().empty() ? absolute.parent_path().filename()
                                                    : absolute.filename();
  const fs::path own = pictures / kPreviewFolder / name;
  if (pictures.empty() || !Writable(own)) {
    throw SimError("cannot write the preview: this program may not write " + Utf8Of(inGame) +
                   (pictures.empty() ? "" : ", nor " + Utf8Of(own)));
  }
  return {own, true};
}
