#include "sim/editor/texture_cache.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "sim/play/png_files.h"

namespace {

std::map<std::string, std::optional<Image>>& TextureCache() {
  static std::map<std::string, std::optional<Image>> cache;
  return cache;
}

}  // namespace

bool CachedTexture(const char* path, Image& image) {
  auto [entry, inserted] = TextureCache().try_emplace(path);
  if (inserted) {
    Image decoded;
    if (DecodeTexture(path, decoded)) entry->second = std::move(decoded);
  }
  if (!entry->second) return false;
  image = *entry->second;
  return true;
}
