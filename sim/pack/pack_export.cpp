/*
 * Builds a pack to share from a game folder. The installed HUD files come first, then a preview
 * drawn by running the game target's plug-in through the preview timeline in a scratch folder,
 * then an About.txt text. Everything is zipped and written to the pack path in one atomic write.
 * Nothing is drawn or written when the folder holds none of the HUD's files.
 */
#include "sim/pack/pack_export.h"

#include "sim/base/file_bytes.h"
#include "sim/base/scratch_folder.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/installed_hud.h"
#include "sim/pack/pack_files.h"
#include "sim/pack/pack_screen.h"
#include "sim/play/preview.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/sim_error.h"

namespace fs = std::filesystem;

namespace {

constexpr ScreenSize kPreviewSize{1280, 720};

// The last state of the preview's timeline shows everything at once.
std::vector<uint8_t> DrawPreview(const GameTarget& game) {
  const ScratchFolder folder("export");
  ScenarioRequest run;
  run.game = game;
  run.outputs.outDir = folder.Path();
  const std::vector<fs::path> snapshots = RunScenario(run, PreviewTimeline(kPreviewSize));
  if (snapshots.empty()) throw SimError("the preview drew nothing");
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(Utf8Of(snapshots.back()), bytes, error)) throw SimError(error);
  return bytes;
}

}  // namespace

std::string AboutText(const std::string& name, const std::string& author,
                      const std::string& madeWith, const std::optional<ScreenSize>& screen) {
  // Name and Author lines appear only when given. With name "Neon", no author and no screen, the
  // text runs "A Velomark HUD", a blank line, "Name: Neon", "Made with: ...", a blank line, then
  // the try-it note.
  std::string text = "A Velomark HUD\r\n\r\n";
  if (!name.empty()) text += "Name: " + name + "\r\n";
  if (!author.empty()) text += "Author: " + author + "\r\n";
  text += "Made with: " + madeWith + "\r\n";
  if (screen) text += MadeAtScreenLine(*screen) + "\r\n";
  text +=
      "\r\nVelomark packs hold only a settings file and pictures. To try this one before "
      "installing it:\r\n  velomark-sim --preview --pack \"this file.zip\"\r\n";
  return text;
}

std::vector<std::string> ExportPack(const GameTarget& game, const PackSharing& sharing,
                                    const std::string& madeWith) {
  std::vector<ZipFileToWrite> files = InstalledHud(game.gameDir);
  if (files.empty()) throw SimError(Utf8Of(game.gameDir) + " holds no Velomark HUD to share");
  // The preview is drawn only once the HUD is known to exist, since drawing runs the whole
  // scenario.
  files.push_back({std::string(kPackPreviewName), DrawPreview(game)});
  // A HUD shared without a name has none: the game folder's name is not the HUD's.
  const std::string about = AboutText(sharing.name, sharing.author, madeWith,
                                      sharing.screen ? sharing.screen : MainDisplaySize());
  files.push_back({std::string(kPackAboutName), {about.begin(), about.end()}});
  // Names are taken before the files are moved into WriteZip, in the order added: HUD files,
  // preview.png, About.txt.
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const ZipFileToWrite& file : files) names.push_back(file.name);
  std::string error;
  if (!WriteFileAtomically(Utf8Of(sharing.pack), WriteZip(std::move(files)), error)) {
    throw SimError(error);
  }
  return names;
}
