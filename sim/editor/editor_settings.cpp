/*
 * Builds the editor's catalogue once, on first use. SettingLister walks the settings table over a
 * scratch record and takes each switch, number and colour as one control, and the standard
 * components follow as switches. EditorKeys then expands that list, turning each colour into one
 * key per channel.
 */
#include "sim/editor/editor_settings.h"

#include "core/settings.h"
#include "core/settings_table.h"
#include "standard/standard_components.h"

namespace {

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
  // The lister ignores the fields' values, so a default record is enough for the visit to hand
  // over each section and key.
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
    // A colour stem gives one key per character of kColorChannels, the stem with that character
    // appended. The other kinds keep their key as it is. Every key starts with empty text.
    for (const char channel : kColorChannels) {
      keys.push_back({setting.section, setting.key + channel, ""});
    }
  }
  return keys;
}

}  // namespace

const std::vector<EditorSetting>& EditorSettings() {
  // The function-local static is built once, on the first call, with thread-safe initialisation,
  // and the returned reference stays valid for the program's life.
  static const std::vector<EditorSetting> settings = ListSettings();
  return settings;
}

const std::vector<SettingText>& EditorKeys() {
  static const std::vector<SettingText> keys = ListKeys();
  return keys;
}
