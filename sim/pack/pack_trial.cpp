/*
 * Tries a pack before it is installed. ReadPackFile gives the pack's reading, ChosenFiles picks
 * the settings file, the textures or both, and StagedHud writes the game folder's installed HUD
 * with those files over it into a private scratch folder. UndecodablePictures and TryStagedHud
 * then check that staged copy by reading files from its game path, so the staging has to exist
 * first. The chosen list given to the checks must also be the one that was staged.
 */
#include "sim/pack/pack_trial.h"

#include <map>
#include <system_error>

#include "sim/base/file_bytes.h"
#include "sim/base/private_temp.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/installed_hud.h"
#include "sim/play/png_files.h"
#include "sim/play/sim_error.h"
#include "sim/render/png_io.h"

namespace fs = std::filesystem;

PackReading ReadPackFile(const fs::path& pack, PackRules rules) {
  std::error_code error;
  // The size is asked first so that an oversized file is never read into memory; such a pack comes
  // back as one refusal of the whole archive, not foreign, rather than as an error.
  const uintmax_t size = fs::file_size(pack, error);
  if (error) throw SimError("cannot read the pack " + Utf8Of(pack) + ": " + error.message());
  if (size > kPackMaxFileBytes) {
    PackReading reading;
    reading.refusals.push_back({"", "the pack is larger than any HUD", false});
    return reading;
  }
  std::vector<uint8_t> bytes;
  std::string readError;
  if (!ReadWholeFile(Utf8Of(pack), bytes, readError)) throw SimError(readError);
  return ReadPack(bytes, rules);
}

std::vector<ZipFileToWrite> ChosenFiles(const PackReading& reading, PackPart part) {
  std::vector<ZipFileToWrite> files;
  // Under kLook the settings file is not taken. A missing settings file is an error only under
  // kLayout; under kBoth it is simply left out.
  if (part != PackPart::kLook) {
    if (reading.settings) {
      files.push_back({std::string(kPackSettingsName), *reading.settings});
    } else if (part == PackPart::kLayout) {
      throw SimError("the pack holds no layout (no " + std::string(kPackSettingsName) + ")");
    }
  }
  if (part != PackPart::kLayout) {
    for (size_t i = 0; i < kTextureFileCount; ++i) {
      if (reading.textures[i]) files.push_back({PackTextureName(i), *reading.textures[i]});
    }
    // The emptiness test is sound because under kLook nothing was added before the textures. Under
    // kBoth there is no such test, so a pack with neither part gives an empty list.
    if (part == PackPart::kLook && files.empty()) {
      throw SimError("the pack holds no look (none of the textures)");
    }
  }
  return files;
}

StagedHud::StagedHud(const fs::path& gameDir, const std::vector<ZipFileToWrite>& chosen)
    : folder_("pack"), gameDir_(folder_.Path() / "game") {
  std::map<std::string, const std::vector<uint8_t>*> files;
  const std::vector<ZipFileToWrite> installed = InstalledHud(gameDir);
  // The installed files are entered first and the chosen ones second, so a chosen file of the same
  // name replaces the installed one. The map holds pointers into both vectors, which stay alive
  // until the writing loop ends.
  for (const auto* list : {&installed, &chosen}) {  // the chosen files over the installed ones
    for (const ZipFileToWrite& file : *list) files[file.name] = &file.bytes;
  }
  for (const auto& [name, bytes] : files) {
    const fs::path path = GamePathOf(gameDir_, name);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // The file is written only when its folders could be made; the first failure throws and leaves
    // the earlier files in the scratch folder.
    if (!error) error = WriteNewFile(path, *bytes);
    if (error) {
      throw SimError("cannot lay out the pack in the private folder " + Utf8Of(folder_.Path()) +
                     ": " + error.message());
    }
  }
}

std::vector<std::string> UndecodablePictures(const StagedHud& staged,
                                             const std::vector<ZipFileToWrite>& chosen) {
  std::vector<std::string> undecodable;
  for (const ZipFileToWrite& file : chosen) {
    // Only names that PackTextureIndex knows are decoded, so the settings file is skipped.
    if (!PackTextureIndex(file.name)) continue;
    Image image;
    std::string error;
    // The staged copy is decoded rather than the bytes in memory, so the picture is checked as it
    // was written; the image and the decoder's error text are dropped.
    if (!LoadPng(Utf8Of(GamePathOf(staged.GameDir(), file.name)), image, error)) {
      undecodable.push_back("`" + file.name + "` does not decode as a picture");
    }
  }
  return undecodable;
}

PackTrial TryStagedHud(const StagedHud& staged, const std::vector<ZipFileToWrite>& chosen,
                       const fs::path& modulePath) {
  PackTrial trial;
  trial.undecodable = UndecodablePictures(staged, chosen);
  // The settings check runs even when some pictures failed, so the trial reports both kinds of
  // fault together.
  trial.check = CheckGameSettings(staged.GameDir(), modulePath, DecodeTextureQuietly);
  return trial;
}
