// The layout editor's side of the simulator, without any HTTP: the player's settings file as it
// was loaded, the edited values, previews drawn by the real module from them, and saving.
//
// The module reads its settings and textures from the current folder, so the session works in a
// private copy of the game folder (a temporary folder holding the edited settings file and copies
// of the textures) and makes it the current folder for the session's life. The player's own
// folder is only ever read, except for the one settings file and its backup when saving.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sim/editor/frame_pieces.h"
#include "sim/editor/settings_document.h"
#include "sim/editor/shown_text.h"
#include "sim/editor/widget_boxes.h"
#include "sim/play/scenario.h"
#include "sim/play/settings_check.h"

class PrivateFolder;  // sim/editor/private_folder.h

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

struct SaveResult {
  SaveOutcome outcome;
  std::string message;  // for the player
  SettingsCheck check;  // of the text that was (or would have been) saved
  std::string edited;   // the file as it would have been saved, when it could not be written
};

class EditorSession {
 public:
  // Reads the game folder's settings file (a missing one counts as empty) and prepares the
  // private folder. Throws SimError when the game folder or the private folder is not usable.
  EditorSession(const std::filesystem::path& gameDir, std::filesystem::path modulePath);
  // Removes the private folder.
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  const std::filesystem::path& SettingsPath() const { return settingsPath_; }
  const std::string& LoadedText() const { return loaded_; }
  bool Existed() const { return existed_; }
  // Bytes of the loaded file as the page shows them (sim/editor/shown_text.h).
  std::string Shown(std::string_view bytes) const { return ShownText(bytes, codePage_); }

  // Reads the settings file from disk again, forgetting what was loaded.
  void Reload();

  // The loaded text with the values that differ from it as shown set, everything else kept.
  std::string EditedText(const std::vector<SettingText>& values) const;

  // Checks the text as the plug-in would read it, its layout as the module draws it included.
  SettingsCheck Check(const std::string& text);

  // Loads a fresh module over the text and plays the scenario, keeping its last frame, whose
  // pieces reach into the margin beyond the screen. Throws SimError when the module cannot be
  // loaded.
  Preview Render(const std::string& text, const Scenario& scenario, ScreenMargin margin = {});

  // Writes the edited text over the settings file: refused when the file changed on disk since
  // it was loaded, and, unless acceptErrors, when the plug-in would not start with it; refused,
  // with nothing written, when the file is read-only or the game folder not this program's to
  // write (then the result holds the edited file, for the player to put in place). The old file
  // is kept beside it as Velomark.ini.bak; both keep the file's mode and owner, and a link's
  // target is written (sim/render/file_save.h).
  SaveResult Save(const std::vector<SettingText>& values, bool acceptErrors);

 private:
  void WritePrivateSettings(const std::string& text);

  std::filesystem::path settingsPath_;
  std::filesystem::path modulePath_;
  std::unique_ptr<PrivateFolder> privateFolder_;
  std::filesystem::path privateRoot_;
  std::filesystem::path privateSettings_;
  std::string loaded_;
  bool existed_ = false;
  AnsiCodePage codePage_ = AnsiCodePage::kWindows1252;
  std::string lastWritten_;  // what the private settings file holds
  bool privateWritten_ = false;
};
