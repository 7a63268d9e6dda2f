// The settings file as the editor read it, named by its revision: a page's edits start from one
// revision, and a save checks that the file on disk is still that one, whoever else may have
// written it since (another page, another editor, a text editor). When it is not, the keys that
// changed on disk are told apart from the page's own edits.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/editor/settings_document.h"
#include "sim/editor/shown_text.h"

struct LoadedSettings {
  std::string text;
  bool existed = false;
  CodePage codePage = CodePage::kWindows1252;
  // "none" when there was no file, else its size and checksum: equal revisions, equal bytes.
  std::string revision;
};

// The file's bytes; a missing file (or one that is not a regular file) counts as none.
LoadedSettings ReadSettings(const std::filesystem::path& path);
LoadedSettings SettingsOf(std::optional<std::string> bytes);

// "Section.key" -> the value as the page shows it, for each of the editor's keys the file holds.
using ShownValues = std::map<std::string, std::string>;
ShownValues ShownValuesOf(const LoadedSettings& settings);

// A key whose value on disk is not the one a page started from: each side's value, none where
// the key is absent (yours: the page sent none).
struct KeyChange {
  std::string key;  // "Section.key"
  std::optional<std::string> was;
  std::optional<std::string> now;
  std::optional<std::string> yours;
};
std::vector<KeyChange> KeysChanged(const ShownValues& was, const ShownValues& now,
                                   const std::vector<SettingText>& yours);
