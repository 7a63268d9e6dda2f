// The session's HUD packs: a pack tried beside the installed HUD, installs, undo, going back to
// the bundled HUD and sharing the HUD (sim/editor/editor_session.h).
#include <functional>
#include <system_error>
#include <utility>

#include "sim/base/file_bytes.h"
#include "sim/base/scratch_folder.h"
#include "sim/base/utf8_path.h"
#include "sim/editor/editor_session.h"
#include "sim/editor/texture_cache.h"
#include "sim/editor/tried_pack.h"
#include "sim/pack/bundled_hud.h"
#include "sim/pack/pack_export.h"
#include "sim/play/sim_error.h"

namespace {

namespace fs = std::filesystem;

// The plug-in checks and draws in the current folder; the checks of a pack and an export's
// preview enter folders of their own. Previews of the installed HUD are drawn in the session's
// private folder, entered again when this goes.
class BackIn {
 public:
  explicit BackIn(fs::path folder) : folder_(std::move(folder)) {}
  ~BackIn() {
    std::error_code ignored;
    fs::current_path(folder_, ignored);
  }
  BackIn(const BackIn&) = delete;
  BackIn& operator=(const BackIn&) = delete;

 private:
  fs::path folder_;
};

}  // namespace

void EditorSession::TryPack(std::span<const uint8_t> zip, PackReading reading) {
  const BackIn back(privateRoot_);
  auto tried = std::make_unique<TriedPack>(zip, std::move(reading));
  tried->Show(PackPart::kBoth, gameDir_, modulePath_);
  tried_ = std::move(tried);
}

void EditorSession::ShowPackPart(PackPart part) {
  const BackIn back(privateRoot_);
  tried_->Show(part, gameDir_, modulePath_);
}

void EditorSession::ForgetPack() { tried_.reset(); }

Preview EditorSession::RenderPack(const std::string& text, const Scenario& scenario,
                                  ScreenMargin margin) {
  const fs::path staged = tried_->StagedGame();
  if (!tried_->ShowsItsLayout()) {  // the player's layout, as edited, with the pack's look
    std::string error;
    if (!WriteFileAtomically(Utf8Of(SettingsFileIn(staged)), BytesOf(text), error)) {
      throw SimError(error);
    }
  }
  const BackIn back(privateRoot_);
  std::error_code error;
  fs::current_path(staged, error);
  if (error) throw SimError("cannot enter " + Utf8Of(staged) + ": " + error.message());
  return DrawHere(scenario, margin, nullptr);
}

PackInstall EditorSession::Install(const std::function<PackInstall(const GameTarget&)>& install) {
  PackInstall installed;
  {
    const BackIn back(privateRoot_);
    installed = install({gameDir_, modulePath_});
  }
  FollowGameFolder();
  return installed;
}

PackInstall EditorSession::InstallTried(PackPart part) {
  const fs::path pack = tried_->PackFile();
  return Install([&](const GameTarget& game) { return InstallPack(game, {pack, part}); });
}

PackInstall EditorSession::InstallBundled(PackPart part) {
  return Install([&](const GameTarget& game) { return InstallBundledHud(game, part); });
}

PackUndo EditorSession::UndoInstall() {
  PackUndo undo = UndoLastInstall(gameDir_);
  FollowGameFolder();
  return undo;
}

std::vector<uint8_t> EditorSession::ExportHud(const std::string& name, const std::string& author) {
  const ScratchFolder folder("share");
  const fs::path pack = folder.Path() / "pack.zip";
  {
    const BackIn back(privateRoot_);
    ExportPack({gameDir_, modulePath_}, {pack, name, author}, madeWith_);
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(Utf8Of(pack), bytes, error)) throw SimError(error);
  return bytes;
}

// After the game folder's HUD changed: its settings and textures as they are now, in the
// session and in the pack being tried over them.
void EditorSession::FollowGameFolder() {
  const BackIn back(privateRoot_);
  Reload();
  CopyGameFolder();
  ForgetCachedTextures();
  glyphMemo_ = MoneyGlyphMemo();
  if (tried_) tried_->Show(tried_->Part(), gameDir_, modulePath_);
}
