// Setting values in a settings file's text: only the value changes, every other byte stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/editor/settings_document.h"

namespace {

// One parameterised case: the text before, the values applied to it and the exact text expected
// after; name becomes the case's test name through the lambda at the end of the suite.
struct EditCase {
  const char* name;
  std::string before;
  // Each entry is braced as section, key, value, as the cases below write them.
  std::vector<SettingText> values;
  std::string after;
};

class SettingsDocumentWithValuesTest : public ::testing::TestWithParam<EditCase> {};

// The whole output is compared, so a change to any other byte fails the test, such as a line end,
// a blank, a comment or a key's order.
TEST_P(SettingsDocumentWithValuesTest, ChangesOnlyTheValues) {
  const EditCase& c = GetParam();
  EXPECT_EQ(WithValues(c.before, c.values), c.after);
}

// The last argument names each case after EditCase::name, so every name must be unique and usable
// in a test name.
INSTANTIATE_TEST_SUITE_P(
    Edits, SettingsDocumentWithValuesTest,
    ::testing::Values(
        EditCase{"CrLfCommentsAndBlanksKept",
                 "; note\r\n[Money]\r\n\r\nfX=610.0\r\n; fY below\r\nfY=28.0\r\n",
                 {{"Money", "fY", "30"}},
                 "; note\r\n[Money]\r\n\r\nfX=610.0\r\n; fY below\r\nfY=30\r\n"},
        EditCase{"BlanksAroundTheValueKept",
                 "[Money]\nfX =  610.0  \n",
                 {{"Money", "fX", "12"}},
                 "[Money]\nfX =  12  \n"},
        EditCase{"NamesCompareWithoutCase",
                 "[money]\nFX=1\n",
                 {{"Money", "fX", "2"}},
                 "[money]\nFX=2\n"},
        EditCase{"OnlyTheFirstSectionAndKeyOfAName",
                 "[Star]\nfX=1\nfX=2\n[Star]\nfX=3\n",
                 {{"Star", "fX", "9"}},
                 "[Star]\nfX=9\nfX=2\n[Star]\nfX=3\n"},
        EditCase{"KeyWithoutEqualsGetsOne",
                 "[Star]\nfX\nfY=2\n",
                 {{"Star", "fX", "5"}},
                 "[Star]\nfX=5\nfY=2\n"},
        EditCase{"EmptyValueFilled", "[Star]\nfX=\n", {{"Star", "fX", "5"}}, "[Star]\nfX=5\n"},
        EditCase{"MissingKeyAddedBeforeTheNextSectionsNotes",
                 "[Star]\r\nfX=1\r\n\r\n; the ammo\r\n[Ammo]\r\nfX=2\r\n",
                 {{"Star", "fY", "7"}},
                 "[Star]\r\nfX=1\r\nfY=7\r\n\r\n; the ammo\r\n[Ammo]\r\nfX=2\r\n"},
        EditCase{"MissingKeyInAnEmptySection",
                 "[Star]\n[Ammo]\n",
                 {{"Star", "fY", "7"}},
                 "[Star]\nfY=7\n[Ammo]\n"},
        EditCase{"MissingSectionAddedAtTheEnd",
                 "[Star]\r\nfX=1",
                 {{"Ammo", "fX", "2"}},
                 "[Star]\r\nfX=1\r\n[Ammo]\r\nfX=2\r\n"},
        EditCase{"EmptyFile", "", {{"Ammo", "fX", "2"}}, "[Ammo]\r\nfX=2\r\n"},
        EditCase{"UnknownKeysAndOrderKept",
                 "[Star]\nfZ=1\nfX=1\nbogus line\n",
                 {{"Star", "fX", "4"}, {"Star", "fZ", "3"}},
                 "[Star]\nfZ=3\nfX=4\nbogus line\n"}),
    [](const ::testing::TestParamInfo<EditCase>& edit) { return edit.param.name; });

// One text exercises the reader's rules: names match in any case, blanks around a value are
// dropped, a key without "=" is present with an empty value, and only the first section of a name
// counts.
TEST(SettingsDocumentValueInTest, FindsWhatTheReaderFinds) {
  const std::string text = "[Star]\nfX =  1.5 \nfY\n[Star]\nfW=3\n";
  EXPECT_EQ(ValueIn(text, "star", "FX").value, "1.5");
  EXPECT_TRUE(ValueIn(text, "Star", "fY").present);
  EXPECT_EQ(ValueIn(text, "Star", "fY").value, "");
  EXPECT_FALSE(ValueIn(text, "Star", "fW").present);  // only the first [Star] is read
}

}  // namespace
