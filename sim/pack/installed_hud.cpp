/*
 * Reads a game folder's HUD, and separately its plug-in, into named byte buffers ready to zip.
 * Each name comes from HudFileNames and is found through GamePathOf, so a file's pack name and its
 * place in the folder stay paired.
 */
#include "sim/pack/installed_hud.h"

#include <system_error>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/pack_files.h"
#include "sim/play/sim_error.h"

std::vector<std::string> HudFileNames() {
  std::vector<std::string> names = {std::string(kPackSettingsName)};
  for (size_t i = 0; i < kTextureFileCount; ++i) names.push_back(PackTextureName(i));
  return names;
}

namespace {

std::optional<ZipFileToWrite> FileIfThere(const std::filesystem::path& path,
                                          const std::string& name) {
  std::error_code error;
  // The check follows links and gives false on any error, so a path that cannot be examined is
  // skipped like a missing one.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;  // a folder is no file
  ZipFileToWrite file{name, {}};
  std::string readError;
  if (!ReadWholeFile(Utf8Of(path), file.bytes, readError)) throw SimError(readError);
  return file;
}

}  // namespace

std::vector<ZipFileToWrite> InstalledHud(const std::filesystem::path& gameDir) {
  std::vector<ZipFileToWrite> files;
  for (const std::string& name : HudFileNames()) {
    // Missing files are left out, so the result may be shorter than HudFileNames but keeps its
    // order.
    if (auto file = FileIfThere(GamePathOf(gameDir, name), name)) files.push_back(std::move(*file));
  }
  return files;
}

std::optional<ZipFileToWrite> InstalledPlugin(const std::filesystem::path& gameDir) {
  const std::string name(kReleasePluginName);
  // The plug-in sits beside the plug-in's folder, not inside it, so GamePathOf does not apply
  // here.
  return FileIfThere((gameDir / PathFromUtf8(name)).make_preferred(), name);
}
