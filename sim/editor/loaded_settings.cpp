/*
 * Reads the settings file into its text, a guessed code page and a revision string, then derives
 * the page's view of it. ShownValuesOf looks up each of the editor's keys in the text and decodes
 * the value with the file's code page. KeysChanged walks the same keys in EditorKeys order and
 * reports those whose shown value differs between two views, adding what the page itself sent for
 * each.
 */
#include "sim/editor/loaded_settings.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include "sim/base/checksum.h"
#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/editor/editor_settings.h"

namespace {

namespace fs = std::filesystem;

std::string FullKey(const std::string& section, const std::string& key) {
  return section + "." + key;
}

std::optional<std::string> Find(const ShownValues& values, const std::string& key) {
  const auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

}  // namespace

LoadedSettings ReadSettings(const fs::path& path) {
  std::error_code error;
  // A missing path, a directory and a failed status query all give the "none" revision.
  if (!fs::is_regular_file(path, error)) return SettingsOf(std::nullopt);
  std::vector<uint8_t> bytes;
  std::string ignored;
  // A failed read is also treated as no file, and its error text is dropped.
  if (!ReadWholeFile(Utf8Of(path), bytes, ignored)) return SettingsOf(std::nullopt);
  return SettingsOf(std::string(bytes.begin(), bytes.end()));
}

LoadedSettings SettingsOf(std::optional<std::string> bytes) {
  LoadedSettings settings;
  settings.existed = bytes.has_value();
  settings.text = std::move(bytes).value_or("");
  settings.codePage = GuessAnsiCodePage(settings.text);
  if (!settings.existed) {
    settings.revision = "none";
    return settings;
  }
  // Example: a 10-byte file gives "10-" and then 16 hex digits, the checksum's nibbles from shift
  // 60 down to 0. A file's revision always holds a dash, so it can never equal "none".
  settings.revision = std::to_string(settings.text.size()) + "-";
  const uint64_t checksum = Checksum(settings.text);
  for (int shift = 60; shift >= 0; shift -= 4) {
    settings.revision += "0123456789abcdef"[(checksum >> shift) & 0xF];
  }
  return settings;
}

ShownValues ShownValuesOf(const LoadedSettings& settings) {
  ShownValues values;
  for (const SettingText& key : EditorKeys()) {
    const FoundValue found = ValueIn(settings.text, key.section, key.key);
    if (found.present) {
      values[FullKey(key.section, key.key)] = ShownText(found.value, settings.codePage);
    }
  }
  return values;
}

std::vector<KeyChange> KeysChanged(const ShownValues& was, const ShownValues& now,
                                   const std::vector<SettingText>& yours) {
  std::vector<KeyChange> changes;
  for (const SettingText& key : EditorKeys()) {
    KeyChange change{FullKey(key.section, key.key), {}, {}, {}};
    change.was = Find(was, change.key);
    change.now = Find(now, change.key);
    // Optionals compare equal when both are absent or both hold the same text. A key present on
    // one side only counts as a change.
    if (change.was == change.now) continue;
    for (const SettingText& value : yours) {
      // If yours names the key more than once, the last entry wins.
      if (value.section == key.section && value.key == key.key) change.yours = value.value;
    }
    changes.push_back(std::move(change));
  }
  return changes;
}
