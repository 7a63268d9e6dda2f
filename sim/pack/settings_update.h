// A player's settings file changed keeping every byte it need not change: brought up to a new
// version's bundled one, or with some values changed in place.
//
// Brought up to a new version's bundled one: every key the bundled file
// holds that the player's lacks (as the plug-in's reader finds keys) is added with the bundled
// value and the comment lines just above it, after the key the bundled file has before it in the
// same section; a section the player's file lacks comes whole, with its comment, after the
// section the bundled file has before it. Every byte already there stays as it was (line ends,
// byte order mark, code page, comments, unknown keys, order), and added lines take the line end
// of the line they follow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct AddedSetting {
  std::string section;
  std::string key;
};

struct UpdatedSettings {
  std::string text;
  std::vector<AddedSetting> added;  // in the bundled file's order
};

// Throws SimError when keys are missing from a file this cannot add them to without changing
// what is there (one saved as UTF-16).
UpdatedSettings WithNewKeys(std::string_view players, std::string_view bundled);

// A key's new value, as written in the file.
struct ChangedValue {
  std::string section;
  std::string key;
  std::string value;
};

// The text with each key's value, where the plug-in's reader finds the key, replaced where it
// stands: every other byte stays as it was. Throws SimError naming a key that is not there with a
// value (what has none, the plug-in does not start with, so a fit never meets one).
std::string WithChangedValues(std::string_view text, const std::vector<ChangedValue>& values);
