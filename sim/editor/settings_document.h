// Edits a settings file's text in place: a key's value is replaced where it stands, and every
// other byte (comments, order, blank lines, unknown keys, line endings) stays as it was. The file
// is found the way the plug-in's profile reader finds it (platform/profile_format.h): the first
// section of a name and the first key of a name in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SettingText {
  std::string section;
  std::string key;
  std::string value;
};

// The key's value as written in the file, blanks around it left out; present is false when the
// reader would not find the key (a key without "=" counts as present, with an empty value).
struct FoundValue {
  bool present = false;
  std::string value;
};
FoundValue ValueIn(std::string_view contents, std::string_view section, std::string_view key);

// The line ending the file uses first: "\r\n", "\n" or "\r"; "\r\n" for a file without one.
std::string_view LineEndingOf(std::string_view contents);

// contents with each value set. A key that is missing is added after the last key line of its
// section, or in a new section at the end; added lines take the file's line ending. Values must
// hold no line break (the caller refuses them).
std::string WithValues(std::string contents, const std::vector<SettingText>& values);
