// Sections: reading the settings file and the words of a save that wrote nothing; the private
// folder; the edited text, its check and preview; saving; what the HUD packs beside the session
// use.
#include "sim/editor/editor_session.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include "sim/base/current_folder.h"
#include "sim/base/file_bytes.h"
#include "sim/base/file_save.h"
#include "sim/base/scratch_folder.h"
#include "sim/base/utf8_path.h"
#include "sim/editor/texture_cache.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/sim_error.h"
#include "sim/play/snapshot_renderer.h"
#include "sim/play/widget_draws.h"

namespace {

namespace fs = std::filesystem;

// What a save that wrote nothing tells the player, and so its outcome.
SaveOutcome NotSaved(const FileSave& saved, std::string& message) {
  switch (saved.outcome) {
    case FileSaveOutcome::kReadOnly:
      message = saved.error + ", so nothing was saved. " + kReadOnlyAdvice +
                "; or download the edited file.";
      return SaveOutcome::kReadOnly;
    case FileSaveOutcome::kNoRights:
      message = "nothing was saved: " + saved.error + ". " + kNoRightsAdvice +
                "; or download the edited file and put it in place yourself.";
      return SaveOutcome::kNoRights;
    default:
      message = "nothing was saved: " + saved.error + "; you can download the edited file.";
      return SaveOutcome::kFailed;
  }
}

}  // namespace

EditorSession::EditorSession(const fs::path& gameDir, fs::path modulePath, std::string madeWith)
    : gameDir_(gameDir),
      settingsPath_(SettingsFileIn(gameDir)),
      modulePath_(std::move(modulePath)),
      madeWith_(std::move(madeWith)) {
  std::error_code error;
  if (!fs::is_directory(gameDir, error)) {
    throw SimError(Utf8Of(gameDir) + (fs::exists(gameDir, error)
                                          ? ": the game folder is a file, not a folder"
                                          : ": no such game folder"));
  }
  folder_ = Utf8Of(fs::weakly_canonical(fs::absolute(gameDir, error), error));
  Reload();

  privateFolder_ = std::make_unique<ScratchFolder>("game");
  privateRoot_ = privateFolder_->Path();
  privateSettings_ = privateRoot_ / fs::relative(settingsPath_.parent_path(), gameDir, error) /
                     settingsPath_.filename();
  CopyGameFolder();
  fs::current_path(privateRoot_, error);
  if (error) {
    throw SimError("cannot enter the editor's private folder " + Utf8Of(privateRoot_) + ": " +
                   error.message());
  }
}

// The textures, and whatever else lies beside the settings file; not the settings themselves.
// What was copied before goes first: an undo may have removed a texture.
void EditorSession::CopyGameFolder() {
  const fs::path pluginFolder = settingsPath_.parent_path();
  const fs::path privatePluginFolder = privateSettings_.parent_path();
  std::error_code error;
  fs::remove_all(privatePluginFolder, error);
  fs::create_directories(privatePluginFolder, error);
  if (error) {
    throw SimError("cannot create the editor's private folder " + Utf8Of(privateRoot_) + ": " +
                   error.message());
  }
  privateWritten_ = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(pluginFolder, error)) {
    if (entry.path().filename() == settingsPath_.filename()) continue;
    std::error_code copyError;
    fs::copy(entry.path(), privatePluginFolder / entry.path().filename(),
             fs::copy_options::recursive | fs::copy_options::skip_symlinks, copyError);
  }
}

EditorSession::~EditorSession() {
  std::error_code error;
  // A folder in use cannot be removed on Windows.
  fs::current_path(fs::temp_directory_path(error), error);
  privateFolder_.reset();
}

const LoadedSettings* EditorSession::Served(const std::string& revision) const {
  const auto found = served_.find(revision);
  return found == served_.end() ? nullptr : &found->second;
}

void EditorSession::Serve(LoadedSettings settings) {
  latest_ = settings.revision;
  if (served_.insert_or_assign(latest_, std::move(settings)).second) {
    servedOrder_.push_back(latest_);
  }
  if (servedOrder_.size() > kMaxServed) {
    served_.erase(servedOrder_.front());
    servedOrder_.pop_front();
  }
}

void EditorSession::Reload() { Serve(ReadSettings(settingsPath_)); }

std::string EditorSession::EditedText(const std::vector<SettingText>& values) const {
  return EditedText(values, Loaded());
}

std::string EditorSession::EditedText(const std::vector<SettingText>& values,
                                      const LoadedSettings& from) const {
  std::vector<SettingText> changed;
  for (const SettingText& setting : values) {
    const FoundValue old = ValueIn(from.text, setting.section, setting.key);
    if (ShownText(old.value, from.codePage) == setting.value &&
        (old.present || setting.value.empty())) {
      continue;
    }
    changed.push_back(setting);
  }
  return WithValues(from.text, changed);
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
  WritePrivateSettings(text);
  glyphMemo_.WillRead(text);
  return DrawHere(scenario, margin, &glyphMemo_);
}

Preview EditorSession::DrawHere(const Scenario& scenario, ScreenMargin margin,
                                MoneyGlyphMemo* memo) const {
  Preview preview;
  SnapshotRenderer frame;
  // Cut while the module is loaded: the frame's draws point into the host's textures, which go
  // when the scenario ends.
  PlayWithWidgetDraws(
      modulePath_, scenario, &frame, CachedTexture,
      [&](const ScenarioStep&, const std::vector<WidgetDraw>& draws) {
        preview.width = host::State().screenWidth;
        preview.height = host::State().screenHeight;
        preview.widgets = WidgetBoxes(draws);
        preview.pieces =
            CutDrawnPieces(frame, preview.widgets, preview.width, preview.height, margin);
      },
      memo);
  return preview;
}

SaveResult EditorSession::Save(const SaveRequest& request) {
  const LoadedSettings& from = request.revision ? served_.at(*request.revision) : Loaded();
  const LoadedSettings onDisk = ReadSettings(settingsPath_);
  // The page's values set in the file as it is now: the same as over the page's revision when
  // that is still the one on disk, and what an agreed overwrite writes when it is not.
  const std::string text = EditedText(request.values, onDisk);
  SaveResult result{SaveOutcome::kSaved, "", Check(text), "", onDisk.revision, {}, {}};
  if (onDisk.revision != from.revision && request.overwrite != onDisk.revision) {
    result.outcome = SaveOutcome::kChangedOnDisk;
    result.onDisk = ShownValuesOf(onDisk);
    result.changes = KeysChanged(ShownValuesOf(from), result.onDisk, request.values);
    result.message =
        Utf8Of(settingsPath_) + " changed on disk since this page loaded it; nothing was saved";
    return result;
  }
  if (text == onDisk.text && onDisk.existed) {
    result.outcome = SaveOutcome::kUnchanged;
    result.message = "nothing changed; the file was left as it was";
    Serve(onDisk);
    return result;
  }
  if (result.check.errors > 0 && !request.acceptErrors) {
    result.outcome = SaveOutcome::kHasErrors;
    result.message = "the plug-in would not start with these settings; nothing was saved";
    return result;
  }
  const FileSave saved = SaveKeepingPrevious(
      settingsPath_, text,
      onDisk.existed ? std::optional<std::string_view>(onDisk.text) : std::nullopt);
  if (saved.outcome != FileSaveOutcome::kSaved) {
    result.outcome = NotSaved(saved, result.message);
    result.edited = text;
    return result;
  }
  result.message = "saved " + Utf8Of(settingsPath_);
  if (onDisk.existed) {
    result.message +=
        "; the previous file is kept as " + Utf8Of(PreviousFileOf(settingsPath_).filename());
  }
  Serve(SettingsOf(text));
  result.revision = latest_;
  return result;
}

// ---- what the HUD packs beside the session use

void EditorSession::Elsewhere(const std::function<void()>& work) {
  const CurrentFolderRestored back(privateRoot_);  // previews are drawn in the private folder
  work();
}

Preview EditorSession::DrawIn(const fs::path& folder, const Scenario& scenario,
                              ScreenMargin margin) {
  const CurrentFolderRestored back(privateRoot_);  // previews are drawn in the private folder
  std::error_code error;
  fs::current_path(folder, error);
  if (error) throw SimError("cannot enter " + Utf8Of(folder) + ": " + error.message());
  return DrawHere(scenario, margin, nullptr);
}

void EditorSession::FollowGameFolder() {
  const CurrentFolderRestored back(privateRoot_);  // previews are drawn in the private folder
  Reload();
  CopyGameFolder();
  ForgetCachedTextures();
  glyphMemo_ = MoneyGlyphMemo();
}
