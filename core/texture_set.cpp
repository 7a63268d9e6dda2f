#include "core/texture_set.h"

#include <cstdio>
#include <cstring>

#include "core/chat_line.h"
#include "core/host.h"
#include "core/texture_files.h"

TextureSetRecord TextureSet{};

namespace {

// Where the handle of kTextureFiles[file] is kept: the star, the crosshairs, the glyphs.
stTextureInfo*& Slot(size_t file) {
  static_assert(kStarFile == 0 && kFirstCrosshairFile == 1 &&
                kFirstGlyphFile + kGlyphCount == kTextureFileCount);
  if (file == kStarFile) return TextureSet.starTexture;
  if (file < kFirstGlyphFile) return TextureSet.crosshairTextures[file - kFirstCrosshairFile];
  return TextureSet.glyphTextures[file - kFirstGlyphFile];
}

constexpr auto kFailureStart = PrefixedChatText("could not load: ");
constexpr char kSeparator[] = ", ";
// Room kept for the count of the files not named: two digits.
constexpr size_t kMoreRoom = sizeof " and 99 more" - 1;
static_assert(kTextureFileCount < 100);
char failureMessage[kChatLineMax + 1];

// Names the files that did not load in load order, as many as fit in one chat line, and then
// how many more there are.
void ComposeFailureMessage(const bool (&failedFiles)[kTextureFileCount], size_t failures) {
  std::strcpy(failureMessage, kFailureStart.text);
  size_t named = 0;
  for (size_t i = 0; i < kTextureFileCount && named < failures; ++i) {
    if (!failedFiles[i]) continue;
    const char* separator = named > 0 ? kSeparator : "";
    const size_t moreRoom = named + 1 < failures ? kMoreRoom : 0;
    const size_t length = std::strlen(failureMessage) + std::strlen(separator) +
                          std::strlen(kTextureFiles[i]) + moreRoom;
    if (length > kChatLineMax) break;
    std::strcat(failureMessage, separator);
    std::strcat(failureMessage, kTextureFiles[i]);
    ++named;
  }
  if (named < failures) {
    const size_t used = std::strlen(failureMessage);
    std::snprintf(failureMessage + used, sizeof failureMessage - used, " and %u more",
                  static_cast<unsigned>(failures - named));
  }
}

}  // namespace

void LoadTextureSet() {
  bool failedFiles[kTextureFileCount] = {};
  size_t failures = 0;
  for (size_t i = 0; i < kTextureFileCount; ++i) {
    Slot(i) = SF->getRender()->LoadTextureFromFile(kTextureFiles[i]);
    if (Slot(i) == nullptr) {
      failedFiles[i] = true;
      ++failures;
    }
  }
  if (failures == 0) {
    failureMessage[0] = '\0';
  } else {
    ComposeFailureMessage(failedFiles, failures);
  }
}

const char* TextureFailureMessage() { return failureMessage[0] ? failureMessage : nullptr; }
