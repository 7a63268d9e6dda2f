/*
 * Maps between the plug-in's texture list, pack entry names and game folder paths, comparing names
 * by ASCII case folding as Windows does.
 */
#include "sim/pack/pack_files.h"

#include "sim/base/utf8_path.h"

namespace {

constexpr std::string_view kGamePluginFolder = "SAMPFUNCS\\Velomark\\";

}  // namespace

std::string PackTextureName(size_t index) {
  // Needs index < kTextureFileCount and a listed path that starts with the backslashed plug-in
  // folder, since only that prefix's length is cut; the rest's backslashes then become '/'.
  std::string name(std::string_view(kTextureFiles[index]).substr(kGamePluginFolder.size()));
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

std::optional<size_t> PackTextureIndex(std::string_view name) {
  const std::string folded = FoldedName(name);
  for (size_t i = 0; i < kTextureFileCount; ++i) {
    if (FoldedName(PackTextureName(i)) == folded) return i;
  }
  return std::nullopt;
}

std::filesystem::path GamePathOf(const std::filesystem::path& gameDir, std::string_view name) {
  // Windows' own separators, for the paths shown to players there.
  return (gameDir / PathFromUtf8(kPackPluginFolder) / PathFromUtf8(name)).make_preferred();
}

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}
