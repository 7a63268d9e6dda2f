/*
 * Reads and rewrites a settings file's values through the profile reader. PlaceOf says where a
 * key's value goes and what text goes around it. WithValues applies PlaceOf once per value through
 * SetValue, each time on the text as already edited.
 */
#include "sim/editor/settings_document.h"

#include "platform/profile_format.h"

namespace {

// Offset of a view into contents.
size_t OffsetIn(std::string_view contents, std::string_view part) {
  // part must view the same buffer as contents, or the difference means nothing.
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
      // Once past the matching section, the next header ends the scan, so only the first section
      // of the name counts.
      if (inSection) return false;
      inSection = SameProfileName(line.name, section);
      // end starts at the header, so a section with no key lines still gives the end of its header
      // line.
      if (inSection) end = OffsetIn(contents, line.name);
      return true;
    }
    // Notes are skipped so end stays on the last key line, and a note above the next header stays
    // with it.
    if (!inSection || line.name.front() == ';' || line.name.front() == '#') return true;
    end = OffsetIn(contents, line.name);
    return true;
  });
  if (end == std::string_view::npos) return end;
  // The end of the line is before its break. For "[A]\nx=1\n", end is 7 and inserting "\nkey=v"
  // gives "[A]\nx=1\nkey=v\n".
  const size_t lineEnd = contents.find_first_of("\r\n", end);
  return lineEnd == std::string_view::npos ? contents.size() : lineEnd;
}

void SetValue(std::string& contents, const SettingText& setting) {
  const ValuePlace place = PlaceOf(contents, setting.section, setting.key);
  std::string text = place.newSection;
  text.append(place.before).append(setting.value).append(place.after);
  contents.replace(place.at, place.length, text);
}

}  // namespace

ValuePlace PlaceOf(std::string_view contents, std::string_view section, std::string_view key) {
  const ProfileLookup lookup = FindProfileKey(contents, section, key);
  // Only the value's own bytes are replaced; the blanks around it stay.
  if (lookup.found && lookup.line.hasValue) {
    return {OffsetIn(contents, lookup.line.value), lookup.line.value.size(), "", "", ""};
  }
  if (lookup.found) {  // "key" without "="
    // A bare "key" gets "=" right after its name: "key" becomes "key=value".
    return {OffsetIn(contents, lookup.line.name) + lookup.line.name.size(), 0, "=", "", ""};
  }
  const std::string eol(LineEndingOf(contents));
  std::string line(key);
  line.append("=");
  const size_t sectionEnd = EndOfSection(contents, section);
  if (sectionEnd != std::string_view::npos) return {sectionEnd, 0, eol + line, "", ""};
  std::string header;
  // A last line without a break gets one before the header. "x=1" becomes
  // "x=1\r\n[S]\r\nkey=v\r\n"; an empty file gets no leading break.
  if (!contents.empty() && contents.back() != '\n' && contents.back() != '\r') header = eol;
  header.append("[").append(section).append("]").append(eol);
  return {contents.size(), 0, line, eol, header};
}

FoundValue ValueIn(std::string_view contents, std::string_view section, std::string_view key) {
  const ProfileLookup lookup = FindProfileKey(contents, section, key);
  if (!lookup.found) return {};
  return {true, std::string(lookup.line.value)};
}

std::string_view LineEndingOf(std::string_view contents) {
  const size_t end = contents.find_first_of("\r\n");
  // With no break in the file there is nothing to follow, so "\r\n" is used.
  if (end == std::string_view::npos) return "\r\n";
  if (contents[end] == '\n') return "\n";
  // A "\r" followed by "\n" is "\r\n"; a lone "\r", or one at the end, is "\r".
  return end + 1 < contents.size() && contents[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string WithValues(std::string contents, const std::vector<SettingText>& values) {
  // Order matters. A first value of a missing section adds the header, and a later key of that
  // section then finds it. A duplicate key's later value wins.
  for (const SettingText& setting : values) SetValue(contents, setting);
  return contents;
}
