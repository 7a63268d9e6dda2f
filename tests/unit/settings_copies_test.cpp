// The settings written out by hand on purpose, away from the settings table
// (core/settings_table.h): the settings fuzzer's own list in fuzz/settings_file_fuzz.cpp, kept
// apart so that it checks the module's names and order independently, and the fuzzer's
// dictionary, fuzz/settings_file.dict. Neither is built into anything the ordinary test run
// runs, so a key missing there would show only in the fuzz stage; here it fails at once,
// naming the file to change.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings_table.h"
#include "standard/standard_components.h"

namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(VELOMARK_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at) {
    std::string match;
    for (size_t group = 1; group < at->size(); ++group) {
      if (group > 1) match += " ";
      match += (*at)[static_cast<int>(group)].str();
    }
    found.push_back(match);
  }
  return found;
}

// The table's keys in reading order, as the fuzzer writes them: "Section key Kind".
struct FuzzerRows {
  std::vector<std::string> rows;
  void Bool(const char* section, const char* key, bool&) { Add(section, key, "Bool"); }
  void Float(const char* section, const char* key, float&) { Add(section, key, "Float"); }
  void Color(const char* section, const char* stem, ArgbColor&) { Add(section, stem, "Color"); }
  void Add(const std::string& section, const std::string& key, const char* kind) {
    rows.push_back(section + " " + key + " " + kind);
  }
};

std::vector<std::string> TableRows() {
  FuzzerRows lister;
  SettingsRecord scratch{};
  VisitSettings(scratch, lister);
  return lister.rows;
}

TEST(SettingsCopiesTest, FuzzerListsEveryKeyInReadingOrder) {
  const std::string source = SourceFile("fuzz/settings_file_fuzz.cpp");
  ASSERT_FALSE(source.empty()) << "fuzz/settings_file_fuzz.cpp not found";
  const std::vector<std::string> listed =
      Matches(source, std::regex(R"re(\{"(\w+)", "(\w+)", Kind::k(Bool|Float|Color)\})re"));
  EXPECT_EQ(listed, TableRows())
      << "fuzz/settings_file_fuzz.cpp lists the settings (section, key, kind) differently from "
         "core/settings_table.h: write them there in the table's order";
}

TEST(SettingsCopiesTest, FuzzerDictionaryHoldsEverySectionAndKeyName) {
  const std::string dictionary = SourceFile("fuzz/settings_file.dict");
  ASSERT_FALSE(dictionary.empty()) << "fuzz/settings_file.dict not found";
  const std::vector<std::string> words = Matches(dictionary, std::regex(R"re(="(\w+)")re"));
  const std::set<std::string> held(words.begin(), words.end());
  // The [Standart] section is read only once the game is ready; the fuzzer writes its name.
  std::set<std::string> names = {kStandardSection};
  for (const std::string& row : TableRows()) {
    std::istringstream fields(row);
    std::string section, key;
    fields >> section >> key;
    names.insert(section);
    names.insert(key);
  }
  for (const std::string& name : names) {
    EXPECT_TRUE(held.count(name) == 1) << "fuzz/settings_file.dict lacks the word \"" << name
                                       << "\" (add it as wordN=\"" << name << "\")";
  }
}

}  // namespace
