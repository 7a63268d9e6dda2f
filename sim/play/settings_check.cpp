// velomark-sim --check (settings_check.h): the settings file read through the module's own
// settings table and readers, every problem collected with its line.
//
// Sections: the Checker (the table's visitor, the unread lines, reading a value with its line,
// the problems' wording, the known sections and keys); finding the file; the check itself.
#include "sim/play/settings_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/number_conversion.h"
#include "core/settings_table.h"
#include "platform/profile_format.h"
#include "platform/windows_api.h"
#include "sim/base/utf8_path.h"
#include "sim/play/layout_check.h"
#include "sim/play/sim_error.h"
#include "standard/standard_components.h"

namespace {

// The module reads each value into a buffer of this size.
constexpr DWORD kValueBuffer = sizeof SettingString::text;
// Missing keys have no line; they sort after every line of the file.
constexpr size_t kNoLine = SIZE_MAX;

struct Problem {
  size_t line;
  CheckProblem problem;
};

struct KnownKey {
  std::string section;
  std::string key;
};

// Collects the problems of one file.
// Whether the conversion failed with this error. By its words, not its address: each part of a
// program may keep its own copy of the same text (Windows' linker does not merge them).
bool IsError(const char* error, const char* words) {
  return error != nullptr && std::string_view(error) == words;
}

class Checker {
 public:
  Checker(std::string name, std::string contents)
      : name_(std::move(name)), contents_(std::move(contents)) {}

  // The visitor of the settings table; it also keeps each value as the plug-in reads it.
  void Bool(const char* section, const char* key, bool& on) { on = CheckBool(section, key); }
  void Float(const char* section, const char* key, float& member) {
    const Value value = Read(section, key);
    const Conversion<float> number = ConvertToFloat(value.text.c_str());
    member = number.value;
    if (number.error != nullptr) {
      NumberError(value, section, key, IsError(number.error, kStofOutOfRange));
    } else if (!std::isfinite(number.value)) {
      Warn(value.line, section, key,
           "not a finite number, so nothing is drawn right (value \"" + value.text + "\")");
    } else {
      WarnIfHexadecimal(value, section, key, number.value, number.end);
      WarnIfTextFollows(value, section, key, number.end);
    }
  }
  void Color(const char* section, const char* stem, ArgbColor& color) {
    color = 0;
    for (const char channel : kColorChannels) {
      const std::string key = std::string(stem) + channel;
      const Value value = Read(section, key.c_str());
      const Conversion<int32_t> number = ConvertToInt32(value.text.c_str());
      color = color << 8 | (static_cast<uint32_t>(number.value) & 0xFFu);
      if (number.error != nullptr) {
        NumberError(value, section, key.c_str(), IsError(number.error, kStoiOutOfRange));
      } else if (number.value < 0 || number.value > 255) {
        Warn(value.line, section, key.c_str(),
             "outside 0 to 255; only its low 8 bits count, so " + std::to_string(number.value) +
                 " reads as " + std::to_string(static_cast<uint32_t>(number.value) & 0xFFu));
      } else {
        WarnIfTextFollows(value, section, key.c_str(), number.end);
      }
    }
  }

  void ErrorWithoutKey(std::string text) {
    problems_.push_back({0, {std::move(text), false, "", ""}});
    ++errors_;
  }

  void CheckStandardSection() {
    for (const StandardComponent& row : kStandardComponents) {
      if (CheckBool(kStandardSection, row.key)) standardOn_.emplace_back(row.key);
    }
  }

  // Lines the plug-in never reads: unknown sections and keys, repeated ones, keys outside any
  // section. Lines starting with ';' or '#' are the player's comments.
  void CheckUnreadLines() {
    std::vector<std::string> seenSections;
    std::string section;
    bool read = true;  // the lines belong to the first section of a known name
    std::vector<std::pair<std::string, size_t>> keysInSection;
    ForEachProfileLine(contents_, [&](const ProfileLine& line) {
      if (line.isHeader) {
        section = std::string(line.name);
        keysInSection.clear();
        read = false;
        if (Contains(seenSections, section)) {
          WarnLine(line.number, "[" + section + "]: repeated section; only the first is read");
        } else if (!IsKnownSection(section)) {
          WarnLine(line.number, "[" + section + "]: unknown section, never read (a typo?)");
        } else {
          read = true;
        }
        seenSections.push_back(section);
        return true;
      }
      if (line.name.front() == ';' || line.name.front() == '#' || !read) return true;
      const std::string key(line.name);
      if (seenSections.empty()) {
        WarnLine(line.number, key + ": before the first section, never read");
      } else if (!IsKnownKey(section, key)) {
        WarnLine(line.number, section + "." + key + ": unknown key, never read (a typo?)");
      } else if (const size_t first = FirstLineOf(keysInSection, key); first != 0) {
        WarnLine(line.number, section + "." + key + ": repeated; only line " +
                                  std::to_string(first) + " is read");
      } else {
        keysInSection.emplace_back(key, line.number);
      }
      return true;
    });
  }

  // The layout as the plug-in draws it with settings, unless it would not start with them.
  void CheckLayout(const SettingsRecord& settings, const std::filesystem::path& modulePath,
                   host::TextureDecoder decoder, const std::optional<ScreenSize>& playerScreen) {
    if (errors_ > 0) return;
    LayoutFrames frames;
    std::vector<LayoutWarning> stretched;
    try {
      frames = DrawEverythingAtOnce(modulePath, decoder);
      if (playerScreen) {
        stretched =
            StretchWarnings(DrawTimelineAt(modulePath, decoder, *playerScreen), *playerScreen);
      }
    } catch (const SimError& error) {
      WarnLine(kNoLine, std::string("the layout is not checked: ") + error.what());
    }
    for (const Widget widget : WhollyOffScreen(frames)) whollyOff_.push_back(WidgetName(widget));
    std::vector<LayoutWarning> warnings = LayoutWarnings(frames, settings);
    warnings.insert(warnings.end(), stretched.begin(), stretched.end());
    bool flagged[std::size(kWidgets)] = {};
    for (const LayoutWarning& warning : warnings) {
      const ProfileLookup lookup = FindProfileKey(contents_, warning.section, warning.key);
      Warn(lookup.found ? lookup.line.number : kNoLine, warning.section.c_str(),
           warning.key.c_str(), warning.words);
      for (const Widget widget : warning.widgets) flagged[static_cast<int>(widget)] = true;
    }
    for (const WidgetRow& row : kWidgets) {
      if (flagged[static_cast<int>(row.widget)]) flagged_.push_back(row.name);
    }
  }

  SettingsCheck Result() {
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    SettingsCheck check;
    for (Problem& problem : problems_) check.problems.push_back(std::move(problem.problem));
    check.errors = errors_;
    check.warnings = warnings_;
    check.flagged = std::move(flagged_);
    check.whollyOff = std::move(whollyOff_);
    check.standardOn = std::move(standardOn_);
    return check;
  }

 private:
  struct Value {
    std::string text;  // as the plug-in reads it
    size_t line;       // where it is, or kNoLine
  };

  // The value comes from the platform's profile reader, as the plug-in gets it (on Windows,
  // Windows' own), through the plug-in's own relative path from the game folder; the file's
  // contents, already read, only say on which line it stands.
  Value Read(const char* section, const char* key) {
    known_.push_back({section, key});
    char buffer[kValueBuffer];
    GetPrivateProfileStringA(section, key, nullptr, buffer, sizeof buffer, kSettingsFile);
    const ProfileLookup lookup = FindProfileKey(contents_, section, key);
    const size_t line = lookup.found ? lookup.line.number : kNoLine;
    if (lookup.found && lookup.line.value.size() >= kValueBuffer) {
      Warn(line, section, key, "longer than 255 characters; the rest is cut off");
    }
    return {buffer, line};
  }

  // The plug-in reads a number from the start of a value and ignores the rest: "1,5" reads as 1.
  void WarnIfTextFollows(const Value& value, const char* section, const char* key,
                         const char* end) {
    const std::string_view rest = end;
    if (rest.find_first_not_of(" \t") == std::string_view::npos) return;
    const std::string_view number(value.text.data(), value.text.size() - rest.size());
    // Appended piece by piece: GCC 12 warns falsely of overlapping copies in a chain of "+".
    std::string words = "\"";
    words.append(TrimProfileBlanks(rest));
    words.append("\" after the number is ignored, so this reads as \"");
    words.append(TrimProfileBlanks(number));
    words.append("\" (value \"").append(value.text).append("\")");
    Warn(value.line, section, key, words);
  }

  // The plug-in reads "0x" and what follows as a hexadecimal number, which a player rarely means.
  void WarnIfHexadecimal(const Value& value, const char* section, const char* key, float number,
                         const char* end) {
    const std::string_view text = value.text;
    const std::string_view read = text.substr(0, text.size() - std::string_view(end).size());
    const std::string_view digits =
        read.substr(std::min(read.size(), read.find_first_not_of(" \t\n\v\f\r+-")));
    if (!digits.starts_with("0x") && !digits.starts_with("0X")) return;
    char shown[32];
    const auto written = std::to_chars(shown, shown + sizeof shown, number);
    Warn(value.line, section, key,
         std::string(TrimProfileBlanks(read)) +
             " is read as a hexadecimal number, so it reads as " + std::string(shown, written.ptr));
  }

  // A number the plug-in cannot read, in a player's words; the plug-in stops at it.
  void NumberError(const Value& value, const char* section, const char* key, bool outOfRange) {
    std::string words;
    if (value.line == kNoLine) {
      words = "the key is missing, and the plug-in needs a number here";
    } else if (TrimProfileBlanks(value.text).empty()) {
      words = "the value is empty, and the plug-in needs a number here";
    } else if (!outOfRange) {
      words = "\"" + value.text + "\" is not a number";
    } else {
      // Only the words depend on the size: too far from 0, or too close to it for a float.
      const double size = std::fabs(std::strtod(value.text.c_str(), nullptr));
      words = value.text + (size >= 1.0 ? " is too large for a number"
                                        : " is too close to 0 for a number; write 0 instead");
    }
    problems_.push_back(
        {value.line,
         {Place(value.line) + section + "." + key + ": " + words, false, section, key}});
    ++errors_;
  }

  // Whether the switch is on.
  bool CheckBool(const char* section, const char* key) {
    const Value value = Read(section, key);
    if (!value.text.empty() && value.text != "true" && value.text != "false") {
      Warn(value.line, section, key,
           "only \"true\" switches on, so this reads as false (value \"" + value.text + "\")");
    }
    return value.text == "true";
  }

  std::string Place(size_t line) const {
    return line == kNoLine ? name_ + ": " : name_ + ":" + std::to_string(line) + ": ";
  }

  void Warn(size_t line, const char* section, const char* key, const std::string& words) {
    WarnLine(line, std::string(section) + "." + key + ": " + words, section, key);
  }

  // A warning of a line the plug-in never reads, or of the whole file, is about no key.
  void WarnLine(size_t line, const std::string& words) { WarnLine(line, words, "", ""); }

  void WarnLine(size_t line, const std::string& words, const char* section, const char* key) {
    problems_.push_back({line, {Place(line) + "warning: " + words, true, section, key}});
    ++warnings_;
  }

  static bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& seen) { return SameProfileName(seen, name); });
  }

  static size_t FirstLineOf(const std::vector<std::pair<std::string, size_t>>& keys,
                            const std::string& key) {
    for (const auto& [name, line] : keys) {
      if (SameProfileName(name, key)) return line;
    }
    return 0;
  }

  bool IsKnownSection(const std::string& section) const {
    return std::any_of(known_.begin(), known_.end(), [&](const KnownKey& known) {
      return SameProfileName(known.section, section);
    });
  }

  bool IsKnownKey(const std::string& section, const std::string& key) const {
    return std::any_of(known_.begin(), known_.end(), [&](const KnownKey& known) {
      return SameProfileName(known.section, section) && SameProfileName(known.key, key);
    });
  }

  std::string name_;
  std::string contents_;
  std::vector<KnownKey> known_;  // every key read so far
  std::vector<Problem> problems_;
  std::vector<std::string> flagged_;
  std::vector<std::string> whollyOff_;
  std::vector<std::string> standardOn_;
  int errors_ = 0;
  int warnings_ = 0;
};

}  // namespace

std::filesystem::path SettingsFileIn(const std::filesystem::path& gameDir) {
  std::filesystem::path path = gameDir;
  std::string_view rest = kSettingsFile;
  for (size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\')) {
    path /= std::string(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
  }
  return path / std::string(rest);
}

SettingsCheck CheckGameSettings(const std::filesystem::path& gameDir,
                                const std::filesystem::path& modulePath,
                                host::TextureDecoder decoder,
                                const std::optional<ScreenSize>& playerScreen) {
  const std::filesystem::path path = SettingsFileIn(gameDir);
  std::error_code error;
  std::ifstream file;
  if (std::filesystem::is_regular_file(path, error)) {
    std::filesystem::current_path(gameDir, error);
    if (!error) file.open(path, std::ios::binary);
  }
  if (!file.is_open()) {
    SettingsCheck check;
    check.problems.push_back(
        {Utf8Of(path) + ": cannot be read (no such file, or not allowed)", false, "", ""});
    check.errors = 1;
    return check;
  }
  std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Checker checker(Utf8Of(path.filename()), std::move(contents));
#if defined(_WIN32)
  // Windows' settings reader takes no path of MAX_PATH characters or more: in such a folder the
  // plug-in reads none of its settings, and every number below shows up as missing.
  if (path.native().size() >= MAX_PATH) {
    checker.ErrorWithoutKey(Utf8Of(path) + ": the path is " + std::to_string(path.native().size()) +
                            " characters long; Windows reads no settings file at a path longer "
                            "than 259, so the plug-in reads nothing here: move the game to a "
                            "shorter path");
  }
#endif
  SettingsRecord settings{};
  VisitSettings(settings, checker);
  checker.CheckStandardSection();
  checker.CheckUnreadLines();
  checker.CheckLayout(settings, modulePath, decoder, playerScreen);
  return checker.Result();
}
