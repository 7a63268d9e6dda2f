// The players' words for the settings: every key the module reads has its label, unit and note,
// and the table names no key the module does not read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/setting_labels.h"
#include "core/settings_table.h"
#include "standard/standard_components.h"

namespace {

// Every key the module reads, a colour by its stem, with whether it is a switch.
struct KeyLister {
  std::set<std::pair<std::string, std::string>> switches, others;
  void Bool(const char* section, const char* key, bool&) { switches.insert({section, key}); }
  void Float(const char* section, const char* key, float&) { others.insert({section, key}); }
  void Color(const char* section, const char* stem, ArgbColor&) { others.insert({section, stem}); }
};

KeyLister ModuleKeys() {
  KeyLister lister;
  SettingsRecord scratch{};
  VisitSettings(scratch, lister);
  for (const StandardComponent& row : kStandardComponents) {
    lister.switches.insert({kStandardSection, row.key});
  }
  return lister;
}

TEST(SettingLabelsTest, EveryKeyTheModuleReadsHasWordsForPlayers) {
  const KeyLister keys = ModuleKeys();
  for (const auto* group : {&keys.switches, &keys.others}) {
    for (const auto& [section, key] : *group) {
      const SettingLabel* row = FindSettingLabel(section, key);
      ASSERT_NE(row, nullptr) << section << "." << key << " has no label";
      EXPECT_STRNE(row->label, "") << section << "." << key;
      EXPECT_STRNE(row->note, "") << section << "." << key;
      // A switch is on or off; everything else has a unit.
      EXPECT_EQ(std::string(row->unit).empty(), group == &keys.switches) << section << "." << key;
    }
  }
  for (const auto& [section, key] : keys.switches) {
    EXPECT_NE(FindSectionLabel(section), nullptr) << section << " has no title";
  }
  for (const auto& [section, key] : keys.others) {
    EXPECT_NE(FindSectionLabel(section), nullptr) << section << " has no title";
  }
}

TEST(SettingLabelsTest, TheTableNamesOnlyKeysTheModuleReadsOnceEach) {
  const KeyLister keys = ModuleKeys();
  std::set<std::pair<std::string, std::string>> seen;
  for (const SettingLabel& row : kSettingLabels) {
    const std::pair<std::string, std::string> name{row.section, row.key};
    EXPECT_TRUE(keys.switches.count(name) + keys.others.count(name) == 1)
        << row.section << "." << row.key << " is not read by the module";
    EXPECT_TRUE(seen.insert(name).second) << row.section << "." << row.key << " twice";
  }
}

}  // namespace
