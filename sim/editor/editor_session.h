// The layout editor's side of the simulator, without any HTTP: the player's settings file as it
// was loaded, the edited values, previews drawn by the real module from them, and saving.
//
// The module reads its settings and textures from the current folder, so the session works in a
// private copy of the game folder (a temporary folder holding the edited settings file and copies
// of the textures) and makes it the current folder for the session's life. The player's own
// folder is only ever read, except for the one settings file and its backup when saving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/editor/frame_pieces.h"
#include "sim/editor/loaded_settings.h"
#include "sim/editor/settings_document.h"
#include "sim/editor/shown_text.h"
#include "sim/editor/widget_boxes.h"
#include "sim/play/game_target.h"
#include "sim/play/scenario.h"
#include "sim/play/settings_check.h"
#include "sim/play/widget_draws.h"

class ScratchFolder;  // sim/base/scratch_folder.h

// A preview: the frame as the pieces where something was drawn (sim/editor/frame_pieces.h), the
// rest of it transparent, and where each widget drew. Its check is asked for apart (Check): the
// check reads every setting and plays the module once more, and a drag's frames should not wait
// for it.
struct Preview {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<DrawnPiece> pieces;
  std::vector<WidgetBox> widgets;
};

enum class SaveOutcome {
  kSaved,
  kUnchanged,
  kChangedOnDisk,
  kHasErrors,
  kReadOnly,  // the settings file is marked read-only
  kNoRights,  // this program may not write the game folder (e.g. under Program Files)
  kFailed,
};

// A page's save: its values, the revision of the file they were edited from (none: the one the
// session loaded or saved last), and the revision on disk the player agreed to write over.
struct SaveRequest {
  std::vector<SettingText> values;
  std::optional<std::string> revision;
  std::optional<std::string> overwrite;
  bool acceptErrors = false;
};

struct SaveResult {
  SaveOutcome outcome;
  std::string message;   // for the player
  SettingsCheck check;   // of the text that was (or would have been) saved
  std::string edited;    // the file as it would have been saved, when it could not be written
  std::string revision;  // the file's on disk afterwards
  // kChangedOnDisk: the values on disk now, and the keys changed there since the page's revision.
  ShownValues onDisk;
  std::vector<KeyChange> changes;
};

class EditorSession {
 public:
  // Reads the game folder's settings file (a missing one counts as empty) and prepares the
  // private folder. Throws SimError when the game folder or the private folder is not usable.
  // madeWith names the program in the About.txt of a shared HUD ("velomark-sim 1.2.3").
  EditorSession(const std::filesystem::path& gameDir, std::filesystem::path modulePath,
                std::string madeWith = "velomark-sim");
  // Removes the private folder.
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  const std::filesystem::path& SettingsPath() const { return settingsPath_; }
  // The game folder, absolute and with its links resolved, as text: the same folder has the same
  // identity on every run.
  const std::string& Folder() const { return folder_; }
  // The file as loaded or saved last.
  const LoadedSettings& Loaded() const { return served_.at(latest_); }
  // The file at a revision this session has loaded or saved, or null.
  const LoadedSettings* Served(const std::string& revision) const;

  // Reads the settings file from disk again.
  void Reload();

  // The loaded text (or the given one) with the values that differ from it as shown set,
  // everything else kept.
  std::string EditedText(const std::vector<SettingText>& values) const;
  std::string EditedText(const std::vector<SettingText>& values, const LoadedSettings& from) const;

  // Checks the text as the plug-in would read it, its layout as the module draws it included.
  SettingsCheck Check(const std::string& text);

  // Loads a fresh module over the text and plays the scenario, keeping its last frame, whose
  // pieces reach into the margin beyond the screen. Throws SimError when the module cannot be
  // loaded.
  Preview Render(const std::string& text, const Scenario& scenario, ScreenMargin margin = {});

  // Writes the page's values into the settings file. Refused, with what changed on disk, when
  // the file on disk is not the revision the page started from, unless the player agreed to
  // write over that very revision (then the page's values are set in the file as it is now and
  // the rest of it kept); refused, unless acceptErrors, when the plug-in would not start with
  // it; refused, with nothing written, when the file is read-only or the game folder not this
  // program's to write (then the result holds the edited file, for the player to put in place).
  // The file it replaces is kept beside it as Velomark.ini.bak; both keep the file's mode and
  // owner, and a link's target is written (sim/base/file_save.h). The revision must be one
  // the session has served (Served).
  SaveResult Save(const SaveRequest& request);

  // ---- for the HUD packs beside the session (sim/editor/pack_session.h)

  // The game folder and the plug-in the session works on.
  GameTarget Game() const { return {gameDir_, modulePath_}; }
  // The program named in the About.txt of a shared HUD.
  const std::string& MadeWith() const { return madeWith_; }
  // Runs work, which may enter other folders (the plug-in checks and draws in the current
  // folder), and enters the session's private folder again afterwards, however work ends.
  void Elsewhere(const std::function<void()>& work);
  // Draws the scenario's last frame with the settings and textures of another folder (a tried
  // pack's), keeping nothing of it for the next preview.
  Preview DrawIn(const std::filesystem::path& folder, const Scenario& scenario,
                 ScreenMargin margin);
  // After the game folder's HUD changed: its settings read again (a new revision), the private
  // copy's textures copied again and the decoded ones forgotten.
  void FollowGameFolder();

 private:
  void Serve(LoadedSettings settings);
  void WritePrivateSettings(const std::string& text);
  void CopyGameFolder();
  // Draws the scenario's last frame with the settings and textures of the current folder.
  Preview DrawHere(const Scenario& scenario, ScreenMargin margin, MoneyGlyphMemo* memo) const;

  std::filesystem::path gameDir_;
  std::filesystem::path settingsPath_;
  std::filesystem::path modulePath_;
  std::string madeWith_;
  std::unique_ptr<ScratchFolder> privateFolder_;
  std::filesystem::path privateRoot_;
  std::filesystem::path privateSettings_;
  std::string folder_;
  // The revisions of the file a page may have started from, the latest kMaxServed of them in
  // the order they were first served (a page older than that is asked to reload), and the latest.
  static constexpr size_t kMaxServed = 64;
  std::map<std::string, LoadedSettings> served_;
  std::deque<std::string> servedOrder_;
  std::string latest_;
  std::string lastWritten_;  // what the private settings file holds
  bool privateWritten_ = false;
  // Of the last preview of the installed HUD, for the next; forgotten when the game folder's
  // textures change. A tried pack's previews keep none: its look and layout are its own.
  MoneyGlyphMemo glyphMemo_;
};
