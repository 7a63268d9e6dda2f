// Any bytes as a HUD pack, read as velomark-sim reads one before trying or installing it: no
// crash, no undefined behaviour, no memory past the pack's limits (the run's -rss_limit_mb and
// -malloc_limit_mb), and a pack that is accepted holds only what the limits allow. Reading a
// pack writes nothing anywhere; what an install writes is named by the plug-in's own list, never
// by the zip, so an accepted pack's files are written back and read again to the same contents.
// The same bytes read as a release take a plug-in only at its place.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_check.h"
#include "sim/pack/pack_reading.h"
#include "sim/zip/zip_writer.h"

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void CheckAccepted(const PackReading& reading) {
  FUZZ_CHECK(reading.HasLayout() || reading.HasLook(), "accepted without a HUD");
  size_t total = 0;
  std::vector<ZipFileToWrite> files;
  if (reading.settings) {
    FUZZ_CHECK(reading.settings->size() <= kPackMaxSettingsBytes, "settings too large");
    total += reading.settings->size();
    files.push_back({std::string(kPackSettingsName), *reading.settings});
  }
  for (size_t i = 0; i < kTextureFileCount; ++i) {
    const auto& texture = reading.textures[i];
    if (!texture) continue;
    FUZZ_CHECK(texture->size() <= kPackMaxTextureBytes, PackTextureName(i));
    FUZZ_CHECK(texture->size() >= 24 &&
                   std::equal(std::begin(kPngSignature), std::end(kPngSignature), texture->begin()),
               PackTextureName(i) + " is not a PNG");
    total += texture->size();
    files.push_back({PackTextureName(i), *texture});
  }
  FUZZ_CHECK(total <= kPackMaxUnpackedBytes, "more unpacked than allowed");

  const PackReading again = ReadPack(WriteZip(files));
  FUZZ_CHECK(!again.Refused(), RefusalMessage(again.refusals, "written back"));
  FUZZ_CHECK(again.settings == reading.settings, "the settings changed when written back");
  FUZZ_CHECK(again.textures == reading.textures, "a texture changed when written back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PackReading reading = ReadPack(std::span<const uint8_t>(data, size));
  FUZZ_CHECK(!reading.plugin, "a pack's program was taken");
  if (reading.Refused()) {
    FUZZ_CHECK(!RefusalMessage(reading.refusals, "nothing").empty(), "a refusal without words");
  } else {
    CheckAccepted(reading);
  }
  // Read as a release, whose one program is taken only at its place beside the HUD's folder.
  const PackReading release = ReadPack(std::span<const uint8_t>(data, size), PackRules::kRelease);
  if (!release.Refused() && release.plugin) {
    FUZZ_CHECK(release.plugin->size() <= kReleaseMaxPluginBytes, "the plug-in too large");
    FUZZ_CHECK(release.gameFolderLayout, "a plug-in taken away from the HUD's folder");
  }
  return 0;
}
