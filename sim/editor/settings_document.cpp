#include "sim/editor/settings_document.h"

#include "platform/profile_format.h"

namespace {

// Offset of a view into contents.
size_t OffsetIn(std::string_view contents, std::string_view part) {
  return static_cast<size_t>(part.data() - contents.data());
}

// The offset just after the last line of the first section of this name that holds a key, or
// npos when the file has no such section. Lines starting with ';' or '#' are the player's notes,
// often about the next section: a new key goes before them.
size_t EndOfSection(std::string_view contents, std::string_view section) {
  size_t end = std::string_view::npos;
  bool inSection = false;
  ForEachProfileLine(contents, [&](const ProfileLine& line) {
    if (line.isHeader) {
      if (inSection) return false;
      inSection = SameProfileName(line.name, section);
      if (inSection) end = OffsetIn(contents, line.name);
      return true;
    }
    if (!inSection || line.name.front() == ';' || line.name.front() == '#') return true;
    end = OffsetIn(contents, line.name);
    return true;
  });
  if (end == std::string_view::npos) return end;
  const size_t lineEnd = contents.find_first_of("\r\n", end);
  return lineEnd == std::string_view::npos ? contents.size() : lineEnd;
}

void SetValue(std::string& contents, const SettingText& setting) {
  const std::string_view view = contents;
  const ProfileLookup lookup = FindProfileKey(view, setting.section, setting.key);
  if (lookup.found && lookup.line.hasValue) {
    contents.replace(OffsetIn(view, lookup.line.value), lookup.line.value.size(), setting.value);
    return;
  }
  if (lookup.found) {  // "key" without "="
    contents.insert(OffsetIn(view, lookup.line.name) + lookup.line.name.size(),
                    "=" + setting.value);
    return;
  }
  const std::string eol(LineEndingOf(view));
  const std::string line = setting.key + "=" + setting.value;
  const size_t sectionEnd = EndOfSection(view, setting.section);
  if (sectionEnd != std::string_view::npos) {
    contents.insert(sectionEnd, eol + line);
    return;
  }
  if (!contents.empty() && contents.back() != '\n' && contents.back() != '\r') contents += eol;
  contents += "[" + setting.section + "]" + eol + line + eol;
}

}  // namespace

FoundValue ValueIn(std::string_view contents, std::string_view section, std::string_view key) {
  const ProfileLookup lookup = FindProfileKey(contents, section, key);
  if (!lookup.found) return {};
  return {true, std::string(lookup.line.value)};
}

std::string_view LineEndingOf(std::string_view contents) {
  const size_t end = contents.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (contents[end] == '\n') return "\n";
  return end + 1 < contents.size() && contents[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string WithValues(std::string contents, const std::vector<SettingText>& values) {
  for (const SettingText& setting : values) SetValue(contents, setting);
  return contents;
}
