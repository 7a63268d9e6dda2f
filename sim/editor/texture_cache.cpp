#include "sim/editor/texture_cache.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "sim/play/png_files.h"

namespace {

std::map<std::string, std::optional<Image>>& TextureCache() {
  static std::map<std::string, std::optional<Image>> cache;
  return cache;
}

}  // namespace

bool CachedTexture(const char* path, Image& image) {
  // The module names its textures relative to the current folder, and the editor draws in more
  // than one (its copy of the game folder, a pack being tried): the same name is another file
  // in each.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  auto [entry, inserted] =
      TextureCache().try_emplace(error ? std::string(path) : absolute.string());
  if (inserted) {
    Image decoded;
    if (DecodeTexture(path, decoded)) entry->second = std::move(decoded);
  }
  if (!entry->second) return false;
  image = *entry->second;
  return true;
}

void ForgetCachedTextures(const std::filesystem::path& folder) {
  const std::string prefix = folder.empty() ? "" : (folder / "").string();
  std::erase_if(TextureCache(), [&](const auto& entry) { return entry.first.starts_with(prefix); });
}
