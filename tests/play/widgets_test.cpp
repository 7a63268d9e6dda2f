// The widgets' table (sim/play/widgets.h) names keys of the module's own settings table: a key
// misspelt there would send the editor's handles and the layout check's words to a key the
// plug-in never reads.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/settings_table.h"
#include "sim/play/widgets.h"

namespace {

// Every key the module reads, as "Section.key"; a colour by its stem.
struct KeyLister {
  std::vector<std::string> keys;
  void Bool(const char* section, const char* key, bool&) { Add(section, key); }
  void Float(const char* section, const char* key, float&) { Add(section, key); }
  void Color(const char* section, const char* stem, ArgbColor&) { Add(section, stem); }
  void Add(const char* section, const char* key) {
    keys.push_back(std::string(section) + "." + key);
  }
};

TEST(WidgetsTest, EachWidgetsKeysAreTheModulesOwn) {
  SettingsRecord record{};
  KeyLister lister;
  VisitSettings(record, lister);
  for (const WidgetRow& row : kWidgets) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(SwitchKeyOf(row.widget), nullptr);
    EXPECT_THAT(lister.keys,
                ::testing::Contains(std::string("Components.") + SwitchKeyOf(row.widget)));
    for (const char* size : row.sizeKeys) {
      EXPECT_THAT(lister.keys, ::testing::Contains(std::string(row.name) + "." + size));
    }
  }
  // Each widget's own switch: no two rows share one.
  for (const WidgetRow& a : kWidgets) {
    for (const WidgetRow& b : kWidgets) {
      if (a.widget != b.widget) {
        EXPECT_STRNE(SwitchKeyOf(a.widget), SwitchKeyOf(b.widget));
      }
    }
  }
}

}  // namespace
