/*
 * Holds at most one pack being tried and does all its work through the EditorSession. Laying a
 * pack out and exporting run inside session_.Elsewhere. Installs go through the private Install
 * helper. After an install or undo, FollowGameFolder has the session re-read the game folder and
 * lays the tried pack's chosen part over it again. Render writes the edited settings into the
 * pack's staged game only when the pack's own layout is not shown, then draws from that staged
 * folder. ShowPart, Render and InstallTried dereference tried_, so they need a pack being tried.
 */
#include "sim/editor/pack_session.h"

#include <utility>

#include "sim/base/file_bytes.h"
#include "sim/base/scratch_folder.h"
#include "sim/base/utf8_path.h"
#include "sim/editor/tried_pack.h"
#include "sim/pack/bundled_hud.h"
#include "sim/pack/pack_export.h"
#include "sim/play/settings_check.h"
#include "sim/play/sim_error.h"

namespace fs = std::filesystem;

PackSession::PackSession(EditorSession& session) : session_(session) {}

PackSession::~PackSession() = default;

void PackSession::Try(std::span<const uint8_t> zip, PackReading reading) {
  // tried_ is assigned only after the lambda returns, so a throw out of Elsewhere leaves the
  // previous pack in place.
  auto tried = std::make_unique<TriedPack>(zip, std::move(reading));
  session_.Elsewhere(
      [&] { tried->Show(PackPart::kBoth, session_.Game().gameDir, session_.Game().module); });
  tried_ = std::move(tried);
}

void PackSession::ShowPart(PackPart part) {
  session_.Elsewhere([&] { tried_->Show(part, session_.Game().gameDir, session_.Game().module); });
}

void PackSession::Forget() { tried_.reset(); }

Preview PackSession::Render(const std::string& text, const Scenario& scenario,
                            ScreenMargin margin) {
  const fs::path staged = tried_->StagedGame();
  if (!tried_->ShowsItsLayout()) {  // the player's layout, as edited, with the pack's look
    std::string error;
    // A failed write throws SimError with the writer's message, and nothing is drawn.
    if (!WriteFileAtomically(Utf8Of(SettingsFileIn(staged)), BytesOf(text), error)) {
      throw SimError(error);
    }
  }
  return session_.DrawIn(staged, scenario, margin);
}

PackInstall PackSession::Install(const std::function<PackInstall(const GameTarget&)>& install) {
  PackInstall installed;
  // installed is filled in by reference inside Elsewhere. FollowGameFolder runs only afterwards,
  // so it sees the changed folder, and it is not reached if the install throws.
  session_.Elsewhere([&] { installed = install(session_.Game()); });
  FollowGameFolder();
  return installed;
}

PackInstall PackSession::InstallTried(PackPart part, bool anyway) {
  // The pack file's path is taken out before the lambda, which captures it by reference.
  const fs::path pack = tried_->PackFile();
  return Install([&](const GameTarget& game) {
    return InstallPack(game, {pack, part, anyway, {}});
  });
}

PackInstall PackSession::InstallBundled(PackPart part) {
  return Install([&](const GameTarget& game) { return InstallBundledHud(game, part); });
}

PackUndo PackSession::UndoInstall() {
  // Unlike the installs, undo calls UndoLastInstall directly on the game folder rather than
  // through Elsewhere.
  PackUndo undo = UndoLastInstall(session_.Game().gameDir);
  FollowGameFolder();
  return undo;
}

std::vector<uint8_t> PackSession::ExportHud(const std::string& name, const std::string& author) {
  const ScratchFolder folder("share");
  const fs::path pack = folder.Path() / "pack.zip";
  session_.Elsewhere([&] {
    ExportPack(session_.Game(), {pack, name, author, {}}, session_.MadeWith());
  });
  // The exported zip is read into memory while folder is still in scope; a failed read throws
  // SimError.
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(Utf8Of(pack), bytes, error)) throw SimError(error);
  return bytes;
}

void PackSession::FollowGameFolder() {
  session_.FollowGameFolder();
  // Re-shows the same part the page last chose, so the view survives the folder change.
  if (tried_) ShowPart(tried_->Part());
}
