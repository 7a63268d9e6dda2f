// The editor's HUD packs, beside its session (sim/editor/editor_session.h): a pack tried beside
// the installed HUD, installs, undo, going back to the bundled HUD and sharing the HUD. It works
// through the session, which knows nothing of it. Nothing but an install, an undo or going back
// to the bundled HUD writes to the game folder; each is an install of sim/pack/pack_install.h,
// after which the session follows the game folder and the pack tried is laid over the HUD as it
// is now.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/editor/editor_session.h"
#include "sim/pack/pack_install.h"
#include "sim/pack/pack_reading.h"

class TriedPack;  // sim/editor/tried_pack.h

class PackSession {
 public:
  explicit PackSession(EditorSession& session);
  // Forgets the pack tried, and its decoded textures.
  ~PackSession();
  PackSession(const PackSession&) = delete;
  PackSession& operator=(const PackSession&) = delete;

  // Tries a pack read already and not refused, showing all it holds. Throws SimError when it
  // cannot be laid out.
  void Try(std::span<const uint8_t> zip, PackReading reading);
  // The pack being tried, or null.
  const TriedPack* Tried() const { return tried_.get(); }
  // Shows another part of the pack being tried (there must be one).
  void ShowPart(PackPart part);
  void Forget();
  // The pack being tried (there must be one), as the session's Render draws the installed HUD;
  // the edited text is drawn only when the pack's own settings are not shown.
  Preview Render(const std::string& text, const Scenario& scenario, ScreenMargin margin = {});
  // Installs the part of the pack being tried (there must be one), or of the bundled HUD. A
  // layout that leaves widgets lost is refused (HudWouldBeLost) unless anyway.
  PackInstall InstallTried(PackPart part, bool anyway);
  PackInstall InstallBundled(PackPart part);
  PackUndo UndoInstall();
  // The game folder's HUD as a pack to share (sim/pack/pack_export.h).
  std::vector<uint8_t> ExportHud(const std::string& name, const std::string& author);

 private:
  PackInstall Install(const std::function<PackInstall(const GameTarget&)>& install);
  // After the game folder's HUD changed: the session follows it, and the pack tried is laid over
  // it as it is now.
  void FollowGameFolder();

  EditorSession& session_;
  std::unique_ptr<TriedPack> tried_;
};
