#include "sim/pack/settings_update.h"

#include <algorithm>

#include "platform/profile_format.h"
#include "sim/play/sim_error.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

size_t OffsetIn(std::string_view text, std::string_view part) {
  return static_cast<size_t>(part.data() - text.data());
}

// Notes for people: the plug-in's reader takes such lines for keys with odd names, which no
// setting has, so they are never added as keys.
bool IsComment(std::string_view trimmed) {
  return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// The lines of a text without their line ends (CR LF, LF or CR), after a UTF-8 byte order mark.
std::vector<std::string_view> LinesOf(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
  }
  return lines;
}

// The line end after the line holding offset at ("" at the end of a last line without one), and
// where the next line starts.
struct LineEnd {
  std::string_view text;
  size_t next;
};

LineEnd LineEndOf(std::string_view text, size_t at) {
  const size_t end = text.find_first_of("\r\n", at);
  if (end == kNone) return {{}, text.size()};
  const size_t length = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
  return {text.substr(end, length), end + length};
}

bool IsUtf16(std::string_view text) {
  return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

class SettingsMerge {
 public:
  explicit SettingsMerge(std::string_view players) : text_(players) {}

  void Run(std::string_view bundled) {
    std::vector<std::string_view> comment;  // the comment lines just above the current line
    std::vector<std::string_view> sections;
    std::vector<std::string_view> keysBefore;  // the current section's, in the bundled file
    for (const std::string_view line : LinesOf(bundled)) {
      const std::string_view trimmed = TrimProfileBlanks(line);
      if (trimmed.empty()) {
        comment.clear();
      } else if (IsComment(trimmed)) {
        comment.push_back(line);
      } else {
        const ProfileLine parsed = ParseProfileLine(trimmed, 0);
        if (parsed.isHeader) {
          if (HeaderOf(parsed.name) == kNone) AddSection(sections, comment, line);
          sections.push_back(parsed.name);
          keysBefore.clear();
        } else if (!sections.empty()) {  // keys above every header are no setting's
          if (!FindProfileKey(text_, sections.back(), parsed.name).found) {
            AddKey(sections.back(), keysBefore, comment, line);
            added_.push_back({std::string(sections.back()), std::string(parsed.name)});
          }
          keysBefore.push_back(parsed.name);
        }
        comment.clear();
      }
    }
  }

  UpdatedSettings Result() && { return {std::move(text_), std::move(added_)}; }

 private:
  // The offset of the first header of the section, which the reader reads; kNone without one.
  size_t HeaderOf(std::string_view section) const {
    size_t at = kNone;
    ForEachProfileLine(text_, [&](const ProfileLine& line) {
      if (line.isHeader && SameProfileName(line.name, section)) at = OffsetIn(text_, line.name);
      return at == kNone;
    });
    return at;
  }

  // The offset of the section's last key line (its header's when it has none); kNone without
  // the section. Comment lines at its end are notes about what follows.
  size_t LastLineOf(std::string_view section) const {
    size_t last = kNone;
    bool inSection = false;
    ForEachProfileLine(text_, [&](const ProfileLine& line) {
      if (line.isHeader) {
        if (inSection) return false;
        inSection = SameProfileName(line.name, section);
      } else if (!inSection || IsComment(line.name)) {
        return true;
      }
      if (inSection) last = OffsetIn(text_, line.name);
      return true;
    });
    return last;
  }

  // The first line end of the file, for lines added where no line end is near: Windows' when
  // the file has none.
  std::string FileLineEnd() const {
    const std::string_view text(text_);
    const size_t end = text.find_first_of("\r\n");
    return end == kNone ? "\r\n" : std::string(LineEndOf(text, end).text);
  }

  // Inserts the lines after the line holding offset at, or at the end for kNone.
  void InsertAfter(size_t at, const std::vector<std::string_view>& lines) {
    const std::string_view text(text_);
    const bool atEnd = at == kNone;
    const LineEnd end = atEnd ? LineEnd{{}, text.size()} : LineEndOf(text, at);
    const bool endsWithLineEnd = !atEnd || text.empty() || text.back() == '\n' ||
                                 text.back() == '\r';
    std::string eol(end.text.empty() ? FileLineEnd() : std::string(end.text));
    std::string block;
    if (!end.text.empty() || (atEnd && endsWithLineEnd)) {
      for (const std::string_view line : lines) block.append(line).append(eol);
    } else {  // after a last line without a line end: the file still ends without one
      for (const std::string_view line : lines) block.append(eol).append(line);
    }
    text_.insert(end.next, block);
  }

  void AddSection(const std::vector<std::string_view>& sections,
                  const std::vector<std::string_view>& comment, std::string_view header) {
    size_t at = kNone;
    for (auto before = sections.rbegin(); before != sections.rend() && at == kNone; ++before) {
      at = LastLineOf(*before);
    }
    std::vector<std::string_view> lines = {""};
    lines.insert(lines.end(), comment.begin(), comment.end());
    lines.push_back(header);
    if (text_.empty()) lines.erase(lines.begin());
    InsertAfter(at, lines);
  }

  void AddKey(std::string_view section, const std::vector<std::string_view>& keysBefore,
              const std::vector<std::string_view>& comment, std::string_view line) {
    size_t at = kNone;
    for (auto before = keysBefore.rbegin(); before != keysBefore.rend() && at == kNone; ++before) {
      const ProfileLookup lookup = FindProfileKey(text_, section, *before);
      if (lookup.found) at = OffsetIn(text_, lookup.line.name);
    }
    if (at == kNone) at = HeaderOf(section);
    std::vector<std::string_view> lines(comment.begin(), comment.end());
    lines.push_back(line);
    InsertAfter(at, lines);
  }

  std::string text_;
  std::vector<AddedSetting> added_;
};

}  // namespace

UpdatedSettings WithNewKeys(std::string_view players, std::string_view bundled) {
  SettingsMerge merge(players);
  merge.Run(bundled);
  UpdatedSettings updated = std::move(merge).Result();
  if (!updated.added.empty() && IsUtf16(players)) {
    throw SimError(
        "Velomark.ini is saved as Unicode (UTF-16), to which the new version's settings cannot "
        "be added without changing the rest: save it in Notepad as UTF-8 or ANSI and update "
        "again");
  }
  return updated;
}

std::string WithChangedValues(std::string_view text, const std::vector<ChangedValue>& values) {
  struct Splice {
    size_t at;
    size_t length;
    const std::string* value;
  };
  std::vector<Splice> splices;
  for (const ChangedValue& change : values) {
    const ProfileLookup lookup = FindProfileKey(text, change.section, change.key);
    if (!lookup.found || lookup.line.value.empty()) {
      throw SimError(change.section + "." + change.key + " has no value to change");
    }
    splices.push_back({OffsetIn(text, lookup.line.value), lookup.line.value.size(), &change.value});
  }
  // From the end, so that the offsets before each splice still hold.
  std::sort(splices.begin(), splices.end(),
            [](const Splice& a, const Splice& b) { return a.at > b.at; });
  std::string changed(text);
  for (const Splice& splice : splices) changed.replace(splice.at, splice.length, *splice.value);
  return changed;
}
