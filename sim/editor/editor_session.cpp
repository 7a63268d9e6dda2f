#include "sim/editor/editor_session.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/settings.h"
#include "core/settings_table.h"
#include "sim/editor/private_folder.h"
#include "sim/play/observer_pair.h"
#include "sim/play/png_files.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/sim_error.h"
#include "sim/play/snapshot_renderer.h"
#include "sim/play/widget_draws.h"
#include "sim/render/file_save.h"
#include "sim/utf8_path.h"
#include "standard/standard_components.h"

namespace {

namespace fs = std::filesystem;

// Visits the settings table to list the editor's controls.
struct SettingLister {
  std::vector<EditorSetting> settings;
  void Bool(const char* section, const char* key, bool&) {
    settings.push_back({section, key, SettingKind::kSwitch});
  }
  void Float(const char* section, const char* key, float&) {
    settings.push_back({section, key, SettingKind::kNumber});
  }
  void Color(const char* section, const char* stem, ArgbColor&) {
    settings.push_back({section, stem, SettingKind::kColour});
  }
};

std::vector<EditorSetting> ListSettings() {
  SettingLister lister;
  SettingsRecord scratch{};
  VisitSettings(scratch, lister);
  for (const StandardComponent& row : kStandardComponents) {
    lister.settings.push_back({kStandardSection, row.key, SettingKind::kSwitch});
  }
  return lister.settings;
}

std::vector<SettingText> ListKeys() {
  std::vector<SettingText> keys;
  for (const EditorSetting& setting : EditorSettings()) {
    if (setting.kind != SettingKind::kColour) {
      keys.push_back({setting.section, setting.key, ""});
      continue;
    }
    for (const char channel : kColorChannels) {
      keys.push_back({setting.section, setting.key + channel, ""});
    }
  }
  return keys;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes the whole file; false with the reason in error.
bool WriteWholeFile(const fs::path& path, const std::string& text, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (file) file.close();
  if (!file) {
    error = "cannot write " + Utf8Of(path);
    return false;
  }
  return true;
}

// Textures decoded once per session: every preview loads the module, and with it all its
// textures, afresh. A texture that cannot be decoded is reported once.
std::map<std::string, std::optional<Image>>& TextureCache() {
  static std::map<std::string, std::optional<Image>> cache;
  return cache;
}

bool CachedTexture(const char* path, Image& image) {
  auto [entry, inserted] = TextureCache().try_emplace(path);
  if (inserted) {
    Image decoded;
    if (DecodeTexture(path, decoded)) entry->second = std::move(decoded);
  }
  if (!entry->second) return false;
  image = *entry->second;
  return true;
}

// Each widget's box: the smallest rectangle around everything it drew.
std::vector<WidgetBox> WidgetBoxes(const std::vector<WidgetDraw>& draws) {
  std::vector<WidgetBox> boxes;
  for (const WidgetDraw& draw : draws) {
    if (draw.w <= 0 || draw.h <= 0) continue;
    const char* name = WidgetName(draw.widget);
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(int64_t{draw.x} + draw.w, INT32_MAX));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(int64_t{draw.y} + draw.h, INT32_MAX));
    const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const WidgetBox& known) {
      return std::string_view(known.name) == name;
    });
    if (box == boxes.end()) {
      boxes.push_back({name, draw.x, draw.y, x1, y1});
    } else {
      *box = {name, std::min(box->x0, draw.x), std::min(box->y0, draw.y), std::max(box->x1, x1),
              std::max(box->y1, y1)};
    }
  }
  return boxes;
}

struct Area {
  int32_t x0, y0, x1, y1;
};

bool Overlap(const Area& a, const Area& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The widgets' boxes inside the frame, overlapping ones merged until none overlap.
std::vector<Area> DrawnAreas(const std::vector<WidgetBox>& boxes, int32_t width, int32_t height) {
  std::vector<Area> areas;
  for (const WidgetBox& box : boxes) {
    const Area area{std::clamp(box.x0, 0, width), std::clamp(box.y0, 0, height),
                    std::clamp(box.x1, 0, width), std::clamp(box.y1, 0, height)};
    if (area.x0 < area.x1 && area.y0 < area.y1) areas.push_back(area);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i) {
      for (size_t j = i + 1; j < areas.size() && !merged; ++j) {
        if (!Overlap(areas[i], areas[j])) continue;
        areas[i] = {std::min(areas[i].x0, areas[j].x0), std::min(areas[i].y0, areas[j].y0),
                    std::max(areas[i].x1, areas[j].x1), std::max(areas[i].y1, areas[j].y1)};
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return areas;
}

Image Cut(const Image& frame, const Area& area) {
  Image piece = MakeImage(area.x1 - area.x0, area.y1 - area.y0);
  const size_t rowBytes = static_cast<size_t>(piece.width) * kBytesPerPixel;
  for (int32_t y = 0; y < piece.height; ++y) {
    const size_t from = (static_cast<size_t>(area.y0 + y) * static_cast<size_t>(frame.width) +
                         static_cast<size_t>(area.x0)) *
                        4;
    std::copy_n(frame.rgba.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                piece.rgba.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
  }
  return piece;
}

// What a save that wrote nothing tells the player, and so its outcome.
SaveOutcome NotSaved(const FileSave& saved, std::string& message) {
  switch (saved.outcome) {
    case FileSaveOutcome::kReadOnly:
      message = saved.error +
                ", so nothing was saved. To save here, clear its read-only mark "
                "(in its Properties, or chmod u+w); or download the edited file.";
      return SaveOutcome::kReadOnly;
    case FileSaveOutcome::kNoRights:
      message = "nothing was saved: " + saved.error +
                ". This program may not write the game "
                "folder: run it as administrator, or move the game out of Program Files; or "
                "download the edited file and put it in place yourself.";
      return SaveOutcome::kNoRights;
    default:
      message = "nothing was saved: " + saved.error + "; you can download the edited file.";
      return SaveOutcome::kFailed;
  }
}

}  // namespace

std::string RandomHex128() {
  std::random_device random;
  std::string hex;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    hex += part;
  }
  return hex;
}

const std::vector<EditorSetting>& EditorSettings() {
  static const std::vector<EditorSetting> settings = ListSettings();
  return settings;
}

const std::vector<SettingText>& EditorKeys() {
  static const std::vector<SettingText> keys = ListKeys();
  return keys;
}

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
  const std::optional<std::string> text = ReadFile(settingsPath_);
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
  if (!WriteWholeFile(privateSettings_, text, error)) throw SimError(error);
  lastWritten_ = text;
  privateWritten_ = true;
}

SettingsCheck EditorSession::Check(const std::string& text) {
  WritePrivateSettings(text);
  // The private folder is the current one already.
  return CheckGameSettings(privateRoot_, modulePath_, CachedTexture);
}

Preview EditorSession::Render(const std::string& text, const Scenario& scenario,
                              bool moneyChangeShown) {
  Preview preview;
  preview.check = Check(text);
  SnapshotRenderer frame;
  WidgetDraws draws;
  ObserverPair observer(frame, draws);
  // Composited while the module is loaded: the frame's draws point into the host's textures,
  // which go when the scenario ends. Only the areas where widgets drew are composited.
  std::vector<std::pair<Area, Image>> areas;
  PlayScenario(modulePath_, scenario, observer, CachedTexture, [&](const ScenarioStep& step) {
    if (step.presentCalls == 0) return;
    preview.width = host::State().screenWidth;
    preview.height = host::State().screenHeight;
    preview.widgets = WidgetBoxes(draws.Draws(moneyChangeShown));
    areas.clear();
    std::optional<Image> whole;
    for (const Area& area : DrawnAreas(preview.widgets, preview.width, preview.height)) {
      Image pixels;
      if (!frame.RenderArea(area.x0, area.y0, area.x1, area.y1, pixels)) {
        if (!whole) whole = frame.Render(false);
        pixels = Cut(*whole, area);
      }
      areas.emplace_back(area, std::move(pixels));
    }
  });
  for (const auto& [area, pixels] : areas) {
    FramePiece piece{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0, ""};
    std::string error;
    if (!EncodeSnapshot(pixels, piece.png, error)) throw SimError(error);
    preview.pieces.push_back(std::move(piece));
  }
  return preview;
}

SaveResult EditorSession::Save(const std::vector<SettingText>& values, bool acceptErrors) {
  const std::string text = EditedText(values);
  SaveResult result{SaveOutcome::kSaved, "", Check(text), ""};
  const std::optional<std::string> onDisk = ReadFile(settingsPath_);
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
  fs::path backup = settingsPath_;
  backup += ".bak";
  FileSave saved = SavableAsIs(settingsPath_);
  if (saved.outcome == FileSaveOutcome::kSaved && existed_) {
    saved = SaveKeepingAttributes(backup, loaded_, settingsPath_);
  }
  if (saved.outcome == FileSaveOutcome::kSaved) saved = SaveKeepingAttributes(settingsPath_, text);
  if (saved.outcome != FileSaveOutcome::kSaved) {
    result.outcome = NotSaved(saved, result.message);
    result.edited = text;
    return result;
  }
  result.message = "saved " + Utf8Of(settingsPath_);
  if (existed_) result.message += "; the previous file is kept as " + Utf8Of(backup.filename());
  loaded_ = text;
  existed_ = true;
  return result;
}
