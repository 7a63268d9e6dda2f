#include "sim/pack/installed_hud.h"

#include <system_error>

#include "sim/pack/pack_files.h"
#include "sim/play/sim_error.h"
#include "sim/render/file_bytes.h"
#include "sim/utf8_path.h"

std::vector<std::string> HudFileNames() {
  std::vector<std::string> names = {std::string(kPackSettingsName)};
  for (size_t i = 0; i < kTextureFileCount; ++i) names.push_back(PackTextureName(i));
  return names;
}

std::vector<ZipFileToWrite> InstalledHud(const std::filesystem::path& gameDir) {
  std::vector<ZipFileToWrite> files;
  for (const std::string& name : HudFileNames()) {
    const std::filesystem::path path = GamePathOf(gameDir, name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;  // a folder is no texture
    ZipFileToWrite file{name, {}};
    std::string readError;
    if (!ReadWholeFile(Utf8Of(path), file.bytes, readError)) throw SimError(readError);
    files.push_back(std::move(file));
  }
  return files;
}
