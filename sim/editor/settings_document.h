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

// Where a key's value goes in contents: the bytes [at, at + length) are replaced by before, the
// value and after. A key in a section the file lacks goes at the end in a new section: before
// then holds the header, which keys of one new section share (the page writes them that way
// when it makes the file itself, without the editor).
struct ValuePlace {
  size_t at = 0;
  size_t length = 0;
  std::string before;
  std::string after;
  std::string newSection;  // the header's text ("[Section]" and a line ending), or empty
};
ValuePlace PlaceOf(std::string_view contents, std::string_view section, std::string_view key);

// contents with each value set. A key that is missing is added after the last key line of its
// section, or in a new section at the end; added lines take the file's line ending. Values must
// hold no line break (the caller refuses them).
std::string WithValues(std::string contents, const std::vector<SettingText>& values);
