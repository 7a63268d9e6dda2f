// The settings file as the loaded module reads it: switches, numbers, colours, when each part of
// the file is read, and what a setting that cannot be read does to the module.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/recording_host.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

class SettingsTest : public RecordingHostTest {};

// Only the radar bar draws, so a frame's first box is its border.
SettingsFile RadarBarOnly() {
  return SettingsFile::Complete()
      .Set("Components", "bMoney", "false")
      .Set("Components", "bAmmo", "false")
      .Set("Components", "bCrosshair", "false")
      .Set("Components", "bStar", "false");
}

const auto kAnyBox = Contains(StartsWith("DrawBox"));

// --- Switches -------------------------------------------------------------------------------

struct BoolCase {
  const char* value;
  bool on;
};

class SettingsBoolTest : public RecordingHostTest,
                         public ::testing::WithParamInterface<BoolCase> {};

// Only the exact, case-sensitive word true switches the radar bar on. Every other spelling, a
// number, a near match and the empty string all read as off.
TEST_P(SettingsBoolTest, OnlyTheExactWordTrueSwitchesAWidgetOn) {
  SCOPED_TRACE(std::string("bRadarBar=") + GetParam().value);
  WriteSettings(RadarBarOnly().Set("Components", "bRadarBar", GetParam().value));
  StartModule();
  if (GetParam().on) {
    EXPECT_THAT(Present(), kAnyBox);
  } else {
    // Off still lets the frame pass its gates and run an empty drawing pass: nothing is recorded
    // between BeginRender and EndRender.
    EXPECT_THAT(Present(), ElementsAre("Present", "BeginRender", "EndRender"));
  }
}

// Each row pairs the raw text written for bRadarBar with whether the bar must draw.
INSTANTIATE_TEST_SUITE_P(Values, SettingsBoolTest,
                         ::testing::Values(BoolCase{"true", true}, BoolCase{"True", false},
                                           BoolCase{"TRUE", false}, BoolCase{"1", false},
                                           BoolCase{"yes", false}, BoolCase{"truex", false},
                                           BoolCase{"tru", false}, BoolCase{"", false}));

// Without any of the five keys, every widget reads as off. The game state is then filled with
// values that would make each widget draw or query if it were on.
TEST_F(SettingsTest, MissingComponentsSectionSwitchesEveryWidgetOff) {
  SettingsFile file = SettingsFile::Complete();
  for (const char* key : {"bRadarBar", "bMoney", "bAmmo", "bCrosshair", "bStar"}) {
    file.Remove("Components", key);
  }
  WriteSettings(file);
  StartModule();
  Game().money = 500;
  Game().wanted = 3;
  Game().rightMouse = true;
  Game().weaponSlot = 3;
  // With the module already started and every update off, a main-loop call records only itself and
  // asks the game nothing.
  EXPECT_THAT(MainLoop(), ElementsAre("MainLoop"));
  EXPECT_THAT(TakeQueries(), IsEmpty());
  EXPECT_THAT(Present(), ElementsAre("Present", "BeginRender", "EndRender"));
}

// --- Floats ---------------------------------------------------------------------------------

// Radar.fX goes into the game's memory bit for bit, so the stored word is exactly the float read.
struct FloatCase {
  const char* value;
  const char* bits;
};

class SettingsFloatTest : public RecordingHostTest,
                          public ::testing::WithParamInterface<FloatCase> {};

// LoadModule leaves the game in its default state, which the ready test accepts. So the first
// main-loop call performs the start-up writes, one of which stores Radar.fX.
TEST_P(SettingsFloatTest, RadarXIsStoredAsTheFloatRead) {
  SCOPED_TRACE(std::string("fX=") + GetParam().value);
  WriteSettings(SettingsFile::Complete().Set("Radar", "fX", GetParam().value));
  LoadModule();
  EXPECT_THAT(MainLoop(), Contains(std::string("WriteMemory 0x00858A10 ") + GetParam().bits));
}

// The expected words are the IEEE single-precision encodings. For example, 12.5 is 1.5625 times 2
// to the 3rd, giving 0x41480000. 0.1 rounds to 0x3DCCCCCD, -0 keeps its sign bit as 0x80000000,
// and trailing text such as px is ignored.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFloatTest,
    ::testing::Values(FloatCase{"12.5", "0x41480000"},
                      // Quotes keep the blanks, which the profile reader trims otherwise.
                      FloatCase{"\"  12.5\"", "0x41480000"}, FloatCase{"\t12.5", "0x41480000"},
                      FloatCase{"3.5px", "0x40600000"}, FloatCase{"-2", "0xC0000000"},
                      FloatCase{"1e1", "0x41200000"}, FloatCase{".5", "0x3F000000"},
                      FloatCase{"0.1", "0x3DCCCCCD"}, FloatCase{"-0", "0x80000000"},
                      FloatCase{"0", "0x00000000"}, FloatCase{"0x1p3", "0x41000000"},
                      FloatCase{"-inf", "0xFF800000"}, FloatCase{"3.4028235e38", "0x7F7FFFFF"}));

// fWidth 1e2 and fHeight .5e1 show that exponent forms are read, giving the 100 and 5 in the
// border box.
TEST_F(SettingsTest, FloatSettingDrivesPixelGeometry) {
  // 3.5px reads as 3.5: ScaleX(3.5) at 640 wide is 4 (3.5 + 0.5), ScaleY(12.5) at 448 high is 13.
  WriteSettings(RadarBarOnly()
                    .Set("RadarBar", "fX", "  3.5px")
                    .Set("RadarBar", "fY", "12.5")
                    .Set("RadarBar", "fWidth", "1e2")
                    .Set("RadarBar", "fHeight", ".5e1"));
  StartModule();
  const std::vector<std::string> frame = Present();
  ASSERT_GE(frame.size(), 3u);
  // frame[0] is Present and frame[1] is BeginRender, so frame[2] is the radar bar's border box.
  EXPECT_EQ(frame[2], "DrawBox 4 13 100 5 0xFF000000");
}

// --- Colours --------------------------------------------------------------------------------

struct ColorCase {
  const char* a;
  const char* r;
  const char* g;
  const char* b;
  const char* argb;
};

class SettingsColorTest : public RecordingHostTest,
                          public ::testing::WithParamInterface<ColorCase> {};

// Each of A, R, G and B keeps only its low byte, so out-of-range values wrap rather than clamp.
// For example, A=-1 gives 0xFF and R=300 (0x12C) gives 0x2C, producing 0xFF2C0001.
TEST_P(SettingsColorTest, ColourIsComposedFromTheLowByteOfEachComponent) {
  SCOPED_TRACE(std::string("A R G B: ") + GetParam().a + " " + GetParam().r + " " + GetParam().g +
               " " + GetParam().b);
  WriteSettings(RadarBarOnly()
                    .Set("RadarBar", "iBorderColorA", GetParam().a)
                    .Set("RadarBar", "iBorderColorR", GetParam().r)
                    .Set("RadarBar", "iBorderColorG", GetParam().g)
                    .Set("RadarBar", "iBorderColorB", GetParam().b));
  StartModule();
  const std::vector<std::string> frame = Present();
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[2], std::string("DrawBox 500 400 100 10 ") + GetParam().argb);
}

// The fourth row shows how a prefix is parsed: +7 is 7, 12.9 stops at the dot (12, 0x0C), 010 is
// decimal ten (0x0A), and 0x1F stops at the x (0). The last row wraps the int limits: 2147483647
// and 511 end in 0xFF, while -2147483648 and -256 end in 0x00.
INSTANTIATE_TEST_SUITE_P(Values, SettingsColorTest,
                         ::testing::Values(ColorCase{"255", "0", "128", "255", "0xFF0080FF"},
                                           ColorCase{"256", "0", "0", "0", "0x00000000"},
                                           ColorCase{"-1", "300", "0", "1", "0xFF2C0001"},
                                           ColorCase{"+7", "12.9", "010", "0x1F", "0x070C0A00"},
                                           ColorCase{"2147483647", "-2147483648", "511", "-256",
                                                     "0xFF00FF00"}));

// --- When the file is read ------------------------------------------------------------------

TEST_F(SettingsTest, WidgetSettingsAreReadAtLoadAndNeverAgain) {
  // The file is rewritten after load, changing fX, switching the bar off and recolouring its
  // border. None of these changes may show.
  WriteSettings(RadarBarOnly().Set("Radar", "fX", "1"));
  LoadModule();
  WriteSettings(RadarBarOnly()
                    .Set("Radar", "fX", "2")
                    .Set("Components", "bRadarBar", "false")
                    .SetColor("RadarBar", "iBorderColor", 0xFF123456));

  // 0x3F800000 is 1.0, the value from the first file, although the first main-loop call comes
  // after the rewrite.
  EXPECT_THAT(MainLoop(), Contains("WriteMemory 0x00858A10 0x3F800000"));  // 1.0
  const std::vector<std::string> frame = Present();
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[2], "DrawBox 500 400 100 10 0xFF000000");
}

// Standart keys are read at the first ready call, not at load. Holding the game in state 0 lets
// the file change between load and that call.
TEST_F(SettingsTest, StandartKeysAreReadWhenTheGameBecomesReady) {
  Game().systemState = 0;
  WriteSettings(SettingsFile::Complete());
  LoadModule();
  MainLoop();  // waiting: nothing read yet
  WriteSettings(
      SettingsFile::Complete().Set("Standart", "bHP", "true").Set("Standart", "bHelpText", "true"));

  // Both switches set only in the second file come out true. The component expected false shows
  // that the rest still follow the complete settings.
  Game().systemState = 9;
  const std::vector<std::string> first = MainLoop();
  EXPECT_THAT(first, Contains("displaySetComponent 2 true"));
  EXPECT_THAT(first, Contains("displaySetComponent 15 true"));
  EXPECT_THAT(first, Contains("displaySetComponent 4 false"));
}

// --- A setting that cannot be read ----------------------------------------------------------

struct FailureCase {
  const char* name;
  const char* section;
  const char* key;
  // Null removes the key from the file.
  const char* value;
  const char* error;
  const char* valueShown;
};

// The line the player sees for a bad setting: the setting as Section.key, the error text, and the
// value as shown after shortening.
std::string FailureChatLine(const std::string& setting, const std::string& error,
                            const std::string& value) {
  return "AddChatMessage 0xFFFFFFFF Plugin {AA5555}'Velomark' {FFFFFF}did not start: " + setting +
         ": " + error + " (value \"" + value + "\")";
}

class SettingsStartupFailureTest : public RecordingHostTest,
                                   public ::testing::WithParamInterface<FailureCase> {};

// systemState 0 at load delays the ready call, so the test can see that nothing is reported before
// the chat exists.
TEST_P(SettingsStartupFailureTest, ModuleNamesTheSettingOnceAndThenStaysInert) {
  const FailureCase& c = GetParam();
  SettingsFile file = SettingsFile::Complete();
  // A removed key reaches the reader as an empty value. That is why missing rows expect the same
  // error and an empty shown value as an empty setting.
  if (c.value == nullptr) {
    file.Remove(c.section, c.key);
  } else {
    file.Set(c.section, c.key, c.value);
  }
  WriteSettings(file);
  Game().systemState = 0;
  Game().money = 500;
  LoadModule();
  EXPECT_THAT(TakeTrace(), ElementsAre("initPlugin"));

  // The player is told only once the chat exists, at the first ready call.
  EXPECT_THAT(MainLoop(), ElementsAre("MainLoop"));
  Game().systemState = 9;
  EXPECT_THAT(MainLoop(),
              ElementsAre("MainLoop", FailureChatLine(std::string(c.section) + "." + c.key, c.error,
                                                      c.valueShown)));

  // Then nothing: no start-up step, no update, no readiness test, no frame.
  for (int call = 0; call < 4; ++call) {
    SCOPED_TRACE(call);
    EXPECT_THAT(MainLoop(), ElementsAre("MainLoop"));
  }
  // money is 500, so any update that ran would have asked playerMoney.
  EXPECT_THAT(TakeQueries(), Not(Contains("playerMoney")));
  EXPECT_FALSE(host::PresentRegistered());
  // Changing the money between calls checks that no update notices the change either.
  Game().money = 700;
  EXPECT_THAT(MainLoop(), ElementsAre("MainLoop"));
  EXPECT_THAT(TakeQueries(), IsEmpty());
  // This is the word the start-up writes Radar.fX to. Zero shows that the start-up writes never
  // ran.
  EXPECT_EQ(host::GameWord(0x858A10), 0u);
}

// A named global keeps the string alive, so the c_str() pointer held in the FailureCase stays
// valid for every test that uses it.
const std::string kLongValue(300, 'a');

// The shortening rule: a value of up to 32 characters is shown whole, and a longer one shows its
// first 29 followed by three dots. 32 b's appear unchanged, while 33 c's or 300 a's appear as 29
// characters plus "...".
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsStartupFailureTest,
    ::testing::Values(
        FailureCase{"FloatMissing", "Money", "fX", nullptr, "invalid stof argument", ""},
        FailureCase{"FloatEmpty", "Money", "fX", "", "invalid stof argument", ""},
        FailureCase{"FloatNotANumber", "Money", "fX", "abc", "invalid stof argument", "abc"},
        FailureCase{"FloatTooLarge", "Money", "fX", "1e39", "stof argument out of range", "1e39"},
        FailureCase{"FloatTooSmall", "Radar", "fY", "1e-50", "stof argument out of range", "1e-50"},
        FailureCase{"ColourNotANumber", "RadarBar", "iHealthColorR", "x", "invalid stoi argument",
                    "x"},
        FailureCase{"ColourTooLarge", "RadarBar", "iHealthColorR", "2147483648",
                    "stoi argument out of range", "2147483648"},
        FailureCase{"ColourMissing", "Star", "iEmptyColorB", nullptr, "invalid stoi argument", ""},
        // The chat line quotes at most 32 characters of the value: its start and "...".
        FailureCase{"LongValue", "Ammo", "fLetterOffset", kLongValue.c_str(),
                    "invalid stof argument", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
        FailureCase{"ValueOf32", "Ammo", "fLetterOffset", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                    "invalid stof argument", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
        FailureCase{"ValueOf33", "Ammo", "fLetterOffset", "ccccccccccccccccccccccccccccccccc",
                    "invalid stof argument", "ccccccccccccccccccccccccccccc..."},
        // A colour code in the value must not colour the line: its braces are shown as such.
        FailureCase{"ColourCodeInValue", "Money", "fY", "{FF0000}12", "invalid stof argument",
                    "(FF0000)12"}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

// The longest setting name, the longest error words and a long value still make a line that
// any chat shows whole: at most 144 characters.
TEST_F(SettingsTest, LongestFailureLineFitsInTheChat) {
  // Three hundred nines overflow int, so the error is the out-of-range one and the value is
  // shortened to 29 nines.
  WriteSettings(SettingsFile::Complete().Set("Crosshair", "iReloadColorA", std::string(300, '9')));
  LoadModule();
  const std::string expected =
      "Plugin {AA5555}'Velomark' {FFFFFF}did not start: Crosshair.iReloadColorA: stoi argument out "
      "of range (value \"99999999999999999999999999999...\")";
  const std::string recordPrefix = "AddChatMessage 0xFFFFFFFF ";
  const std::vector<std::string> trace = MainLoop();
  ASSERT_THAT(trace, ElementsAre("MainLoop", recordPrefix + expected));
  // The recorder's own prefix is not part of the chat text, so only the message after it is
  // measured against the limit.
  EXPECT_LE(trace[1].size() - recordPrefix.size(), 144u);
}

// Three settings are made unreadable in different sections. Only the one read first is reported,
// and the next call reports nothing more.
TEST_F(SettingsTest, OnlyTheFirstBadSettingInReadOrderIsNamed) {
  std::string text = SettingsFile::Complete()
                         .Set("Star", "fOffset", "later")
                         .Set("Money", "iNegativeColorG", "??")
                         .Set("RadarBar", "fBorder", "wide")
                         .Text();
  // The last section, [Star], goes first: the file's order is not the order of the reads.
  const size_t star = text.find("[Star]");
  ASSERT_NE(star, std::string::npos);
  // Moving the [Star] section to the front makes the file order differ from the read order. Naming
  // RadarBar.fBorder then shows that the module's read order decides which setting is reported.
  WriteSettingsText(text.substr(star) + text.substr(0, star));
  LoadModule();
  EXPECT_THAT(MainLoop(),
              ElementsAre("MainLoop",
                          FailureChatLine("RadarBar.fBorder", "invalid stof argument", "wide")));
  EXPECT_THAT(MainLoop(), ElementsAre("MainLoop"));
}

// With no settings file written, every value reads as empty. The reported setting is Radar.fX, the
// first read, and the Present hook is never registered.
TEST_F(SettingsTest, MissingSettingsFileLeavesTheModuleInert) {
  LoadModule();
  EXPECT_THAT(MainLoop(),
              ElementsAre("MainLoop", FailureChatLine("Radar.fX", "invalid stof argument", "")));
  EXPECT_FALSE(host::PresentRegistered());
}

}  // namespace
