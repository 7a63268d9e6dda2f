/*
 * Holds a tried pack. The constructor writes the zip into its scratch folder, and Show stages the
 * chosen part over the game folder and runs the trial. A staging folder's cached textures are
 * forgotten when it is replaced or the object goes.
 */
#include "sim/editor/tried_pack.h"

#include <utility>
#include <vector>

#include "sim/base/private_temp.h"
#include "sim/base/utf8_path.h"
#include "sim/editor/texture_cache.h"
#include "sim/play/sim_error.h"
#include "sim/zip/zip_writer.h"

namespace fs = std::filesystem;

TriedPack::TriedPack(std::span<const uint8_t> zip, PackReading reading)
    : folder_("tried-pack"), packFile_(folder_.Path() / "pack.zip"), reading_(std::move(reading)) {
  // A failed write throws, so no TriedPack exists without its zip file.
  if (const std::error_code error = WriteNewFile(packFile_, zip)) {
    throw SimError("cannot keep the pack in " + Utf8Of(folder_.Path()) + ": " + error.message());
  }
}

void TriedPack::Show(PackPart part, const fs::path& gameDir, const fs::path& modulePath) {
  const std::vector<ZipFileToWrite> chosen = ChosenFiles(reading_, part);
  // The new staging is built and tried before anything is replaced. If either step throws,
  // staged_, trial_ and part_ keep their earlier values.
  auto staged = std::make_unique<StagedHud>(gameDir, chosen);
  trial_ = TryStagedHud(*staged, chosen, modulePath);
  if (staged_) ForgetCachedTextures(staged_->GameDir());  // its textures are gone with it
  staged_ = std::move(staged);
  part_ = part;
}

TriedPack::~TriedPack() {
  if (staged_) ForgetCachedTextures(staged_->GameDir());
}

const fs::path& TriedPack::StagedGame() const {
  // A static empty path lets a reference be returned before Show.
  static const fs::path none;
  return staged_ ? staged_->GameDir() : none;
}
