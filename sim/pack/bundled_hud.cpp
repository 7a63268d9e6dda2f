/*
 * Repacks the embedded HUD files into a zip, writes it to a scratch folder and installs it like
 * any other pack.
 */
#include "sim/pack/bundled_hud.h"

#include <string>
#include <system_error>

#include "sim/base/private_temp.h"
#include "sim/base/scratch_folder.h"
#include "sim/base/utf8_path.h"
#include "sim/play/sim_error.h"

std::vector<uint8_t> BundledHudPack() {
  std::vector<ZipFileToWrite> files;
  for (const BundledFile& file : BundledHudFiles()) {
    // Each embedded path starts with a slash; dropping it gives the zip entry name, so
    // "/Velomark.ini" becomes "Velomark.ini".
    files.push_back({std::string(file.path.substr(1)),
                     std::vector<uint8_t>(file.contents.begin(), file.contents.end())});
  }
  return WriteZip(std::move(files));
}

PackInstall InstallBundledHud(const GameTarget& game, PackPart part) {
  const ScratchFolder folder("bundled");
  const std::filesystem::path pack = folder.Path() / "bundled HUD.zip";
  // A failed write throws before InstallPack runs, so nothing is installed.
  if (const std::error_code error = WriteNewFile(pack, BundledHudPack())) {
    throw SimError("cannot lay out the bundled HUD in " + Utf8Of(folder.Path()) + ": " +
                   error.message());
  }
  return InstallPack(game, {pack, part, false, {}});
}
