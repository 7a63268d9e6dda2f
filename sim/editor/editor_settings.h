// The editor's catalogue of settings: every setting the plug-in reads, as the page's controls,
// listed from the settings table so that a new setting needs no line here.
#pragma once

#include <string>
#include <vector>

#include "sim/editor/settings_document.h"

enum class SettingKind { kSwitch, kNumber, kColour };

// One control of the editor: a colour's key is its stem, its four keys are stem + A, R, G, B.
struct EditorSetting {
  std::string section;
  std::string key;
  SettingKind kind;
};

// Every setting the plug-in reads, in reading order, the game's own components last.
const std::vector<EditorSetting>& EditorSettings();

// Every key name of the file as "Section.key" that the editor may set (colours as their four
// keys), in reading order.
const std::vector<SettingText>& EditorKeys();
