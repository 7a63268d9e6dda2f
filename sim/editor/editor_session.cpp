// Sections: reading the settings file and the words of a save that wrote nothing; the private
// folder; the edited text, its check and preview; saving.
#include "sim/editor/editor_session.h"

#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "sim/editor/private_folder.h"
#include "sim/editor/texture_cache.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/sim_error.h"
#include "sim/play/snapshot_renderer.h"
#include "sim/play/widget_draws.h"
#include "sim/render/file_bytes.h"
#include "sim/render/file_save.h"
#include "sim/utf8_path.h"

namespace {

namespace fs = std::filesystem;

// The settings file's bytes, or nullopt when there is no such file to read.
std::optional<std::string> ReadSettingsFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::vector<uint8_t> bytes;
  std::string ignored;
  if (!ReadWholeFile(Utf8Of(path), bytes, ignored)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// What a save that wrote nothing tells the player, and so its outcome.
SaveOutcome NotSaved(const FileSave& saved, std::string& message) {
  switch (saved.outcome) {
    case FileSaveOutcome::kReadOnly:
      message = saved.error +
                ", so nothing was saved. To save here, clear its read-only mark (in its "
                "Properties, or chmod u+w); or download the edited file.";
      return SaveOutcome::kReadOnly;
    case FileSaveOutcome::kNoRights:
      message = "nothing was saved: " + saved.error +
                ". This program may not write the game folder: run it as administrator, or "
                "move the game out of Program Files; or download the edited file and put it "
                "in place yourself.";
      return SaveOutcome::kNoRights;
    default:
      message = "nothing was saved: " + saved.error + "; you can download the edited file.";
      return SaveOutcome::kFailed;
  }
}

}  // namespace

EditorSession::EditorSession(const fs::path& gameDir, fs::path modulePath)
    : settingsPath_(SettingsFileIn(gameDir)), modulePath_(std::move(modulePath)) {
  std::error_code error;
  if (!fs::is_directory(gameDir, error)) {
    throw SimError(Utf8Of(gameDir) + (fs::exists(gameDir, error)
                                          ? ": the game folder is a file, not a folder"
                                          : ": no such game folder"));
  }
  Reload();

  privateFolder_ = std::make_unique<PrivateFolder>();
  privateRoot_ = privateFolder_->Path();
  const fs::path pluginFolder = settingsPath_.parent_path();
  const fs::path privatePluginFolder = privateRoot_ / fs::relative(pluginFolder, gameDir, error);
  privateSettings_ = privatePluginFolder / settingsPath_.filename();
  fs::create_directories(privatePluginFolder, error);
  if (error) {
    throw SimError("cannot create the editor's private folder " + Utf8Of(privateRoot_) + ": " +
                   error.message());
  }
  // The textures, and whatever else lies beside the settings file; not the settings themselves.
  for (const fs::directory_entry& entry : fs::directory_iterator(pluginFolder, error)) {
    if (entry.path().filename() == settingsPath_.filename()) continue;
    std::error_code copyError;
    fs::copy(entry.path(), privatePluginFolder / entry.path().filename(),
             fs::copy_options::recursive | fs::copy_options::skip_symlinks, copyError);
  }
  fs::current_path(privateRoot_, error);
  if (error) {
    throw SimError("cannot enter the editor's private folder " + Utf8Of(privateRoot_) + ": " +
                   error.message());
  }
}

EditorSession::~EditorSession() {
  std::error_code error;
  // A folder in use cannot be removed on Windows.
  fs::current_path(fs::temp_directory_path(error), error);
  privateFolder_.reset();
}

void EditorSession::Reload() {
  const std::optional<std::string> text = ReadSettingsFile(settingsPath_);
  existed_ = text.has_value();
  loaded_ = text.value_or("");
  codePage_ = GuessAnsiCodePage(loaded_);
}

std::string EditorSession::EditedText(const std::vector<SettingText>& values) const {
  std::vector<SettingText> changed;
  for (const SettingText& setting : values) {
    const FoundValue old = ValueIn(loaded_, setting.section, setting.key);
    if (Shown(old.value) == setting.value && (old.present || setting.value.empty())) continue;
    changed.push_back(setting);
  }
  return WithValues(loaded_, changed);
}

void EditorSession::WritePrivateSettings(const std::string& text) {
  if (privateWritten_ && text == lastWritten_) return;
  std::string error;
  if (!WriteFileAtomically(Utf8Of(privateSettings_), BytesOf(text), error)) throw SimError(error);
  lastWritten_ = text;
  privateWritten_ = true;
}

SettingsCheck EditorSession::Check(const std::string& text) {
  WritePrivateSettings(text);
  // The private folder is the current one already.
  return CheckGameSettings(privateRoot_, modulePath_, CachedTexture);
}

Preview EditorSession::Render(const std::string& text, const Scenario& scenario,
                              ScreenMargin margin) {
  Preview preview;
  WritePrivateSettings(text);
  SnapshotRenderer frame;
  // Cut while the module is loaded: the frame's draws point into the host's textures, which go
  // when the scenario ends.
  PlayWithWidgetDraws(modulePath_, scenario, &frame, CachedTexture,
                      [&](const ScenarioStep&, const std::vector<WidgetDraw>& draws) {
                        preview.width = host::State().screenWidth;
                        preview.height = host::State().screenHeight;
                        preview.widgets = WidgetBoxes(draws);
                        preview.pieces = CutDrawnPieces(frame, preview.widgets, preview.width,
                                                        preview.height, margin);
                      });
  return preview;
}

SaveResult EditorSession::Save(const std::vector<SettingText>& values, bool acceptErrors) {
  const std::string text = EditedText(values);
  SaveResult result{SaveOutcome::kSaved, "", Check(text), ""};
  const std::optional<std::string> onDisk = ReadSettingsFile(settingsPath_);
  if (onDisk.has_value() != existed_ || onDisk.value_or("") != loaded_) {
    result.outcome = SaveOutcome::kChangedOnDisk;
    result.message = Utf8Of(settingsPath_) +
                     " changed on disk since it was loaded; nothing was saved. Reload it to "
                     "edit what is there now (your changes here are then lost).";
    return result;
  }
  if (text == loaded_ && existed_) {
    result.outcome = SaveOutcome::kUnchanged;
    result.message = "nothing changed; the file was left as it was";
    return result;
  }
  if (result.check.errors > 0 && !acceptErrors) {
    result.outcome = SaveOutcome::kHasErrors;
    result.message = "the plug-in would not start with these settings; nothing was saved";
    return result;
  }
  const FileSave saved = SaveKeepingPrevious(
      settingsPath_, text, existed_ ? std::optional<std::string_view>(loaded_) : std::nullopt);
  if (saved.outcome != FileSaveOutcome::kSaved) {
    result.outcome = NotSaved(saved, result.message);
    result.edited = text;
    return result;
  }
  result.message = "saved " + Utf8Of(settingsPath_);
  if (existed_)
    result.message +=
        "; the previous file is kept as " + Utf8Of(PreviousFileOf(settingsPath_).filename());
  loaded_ = text;
  existed_ = true;
  return result;
}
