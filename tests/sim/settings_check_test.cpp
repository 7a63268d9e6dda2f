// velomark-sim --check: every problem of a settings file at once, each with its line, in the
// plug-in's own words; "settings OK" only for a file the plug-in reads without a fault.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "tests/number_words_cases.h"
#include "tests/sim/sim_tool.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace fs = std::filesystem;

namespace {

// Each helper runs the tool from the scratch folder with the relative game folder "game", so
// Findings must be given the same folder name to strip its opening line.
class SettingsCheckTest : public SimToolTest {
 protected:
  // The check's findings: its lines after the first, which names the game folder.
  std::vector<std::string> Findings(const ToolResult& result, const std::string& game = "game") {
    return LinesAfterGameFolder(result, scratch / game);
  }
  ToolResult Check(const SettingsFile& settings) {
    MakeGameDir(settings);
    return Run({"--check", "--game-dir", "game"});
  }
  // Starts from the complete settings so the folder has everything else a game needs, then
  // replaces the settings file with the given text; binary mode keeps the text's own line ends, so
  // "\r" and "\r\n" reach the tool unchanged.
  ToolResult CheckText(const std::string& text) {
    MakeGameDir(SettingsFile::Complete());
    std::ofstream(scratch / "game" / "SAMPFUNCS" / "Velomark" / "Velomark.ini",
                  std::ios::binary | std::ios::trunc)
        << text;
    return Run({"--check", "--game-dir", "game"});
  }
};

// The shipped assets folder serves as a game folder here, and its output is exactly the folder
// line and "settings OK", with exit code 0.
TEST_F(SettingsCheckTest, TheBundledAndTheCompleteSettingsAreOk) {
  const fs::path assets = fs::path(VELOMARK_SOURCE_DIR) / "assets";
  const ToolResult bundled = Run({"--check", "--game-dir", assets.string()});
  EXPECT_EQ(bundled.exitCode, 0) << bundled.standardOutput;
  EXPECT_THAT(bundled.OutputLines(), ElementsAre(GameFolderLine(assets), "settings OK"));

  const ToolResult complete = Check(SettingsFile::Complete());
  EXPECT_EQ(complete.exitCode, 0) << complete.standardOutput;
  EXPECT_THAT(Findings(complete), ElementsAre("settings OK"));
}

// Findings with a line come in file order; missing keys have no line and follow them. Errors lack
// "warning:": fY, Money.fX, the G and B colours and the two missing keys make 6; the rest make 6
// warnings. Worked numbers: 300 keeps its low 8 bits, 300 − 256 = 44; 2147483648 is one past the
// largest 32-bit signed int.
TEST_F(SettingsCheckTest, ListsEveryProblemWithItsLineInTheOrderOfTheFile) {
  const SettingsFile settings = SettingsFile::Complete()
                                    .Set("Components", "bRadarBar", "True")
                                    .Set("Components", "bMony", "true")
                                    .Set("Radar", "fY", "1e39")
                                    .Set("RadarBar", "fBorder", "1,5")
                                    .Set("Money", "fX", "abc")
                                    .Set("Money", "fWidth", "12")
                                    .Set("Ammo", "fLetterOffset", "nan")
                                    .Set("Star", "iFullColorR", "300")
                                    .Set("Star", "iFullColorG", "2147483648")
                                    .Set("Star", "iFullColorB", "x")
                                    .Remove("Crosshair", "fHeight")
                                    .Remove("Money", "iNegativeColorB");
  // The line prefix is taken from the generated text, so the expectations follow wherever Set and
  // Remove put a key.
  const std::string text = settings.Text();
  const auto at = [&](const char* section, const char* key) {
    return "Velomark.ini:" + LineOf(text, section, key) + ": ";
  };

  const ToolResult result = Check(settings);

  // Exit code 1 means at least one problem was found.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(
      Findings(result),
      ElementsAre(
          at("Components", "bRadarBar") + "warning: Components.bRadarBar: only \"true\" switches "
                                          "on, so this reads as false (value \"True\")",
          at("Components", "bMony") +
              "warning: Components.bMony: unknown key, never read (a typo?)",
          at("Radar", "fY") + "Radar.fY: 1e39 is too large for a number",
          at("RadarBar", "fBorder") + "warning: RadarBar.fBorder: \",5\" after the number is "
                                      "ignored, so this reads as \"1\" (value \"1,5\")",
          at("Money", "fX") + "Money.fX: \"abc\" is not a number",
          at("Money", "fWidth") + "warning: Money.fWidth: unknown key, never read (a typo?)",
          at("Ammo", "fLetterOffset") + "warning: Ammo.fLetterOffset: not a finite number, so "
                                        "nothing is drawn right (value \"nan\")",
          at("Star", "iFullColorR") + "warning: Star.iFullColorR: outside 0 to 255; only its low 8 "
                                      "bits count, so 300 reads as 44",
          at("Star", "iFullColorG") + "Star.iFullColorG: 2147483648 is too large for a number",
          at("Star", "iFullColorB") + "Star.iFullColorB: \"x\" is not a number",
          "Velomark.ini: Money.iNegativeColorB: the key is missing, and the plug-in needs a number "
          "here",
          "Velomark.ini: Crosshair.fHeight: the key is missing, and the plug-in needs a number here",
          "6 errors, 6 warnings"));
}

// A number the plug-in cannot read, or reads otherwise than a player means, in a player's words
// on its own line.
TEST_F(SettingsCheckTest, SaysWhatIsWrongWithANumberInAPlayersWords) {
  // Each case sets one value for Radar.fX. An empty problem means the value reads as meant;
  // otherwise there are exactly two findings: the problem on fX's own line, then the tally.
  for (const NumberWordsCase& given : kNumberWordsCases) {
    SCOPED_TRACE(given.value);
    const SettingsFile settings = SettingsFile::Complete().Set("Radar", "fX", given.value);
    const ToolResult result = Check(settings);
    if (given.problem.empty()) {
      EXPECT_THAT(Findings(result), ElementsAre("settings OK"));
      continue;
    }
    ASSERT_THAT(Findings(result), SizeIs(2)) << result.standardOutput;
    EXPECT_EQ(Findings(result)[0],
              "Velomark.ini:" + LineOf(settings.Text(), "Radar", "fX") + ": " + given.problem);
  }
}

// The first problem the tool lists is the one the plug-in itself stops at.
TEST_F(SettingsCheckTest, ItsFirstErrorIsThePluginsOwn) {
  // Money comes before Star in the file, so the check lists the fYOffset problem first; the empty
  // Star.fX is the second problem, and the tally makes three findings.
  const SettingsFile settings =
      SettingsFile::Complete().Set("Money", "fYOffset", "one").Set("Star", "fX", "");
  const ToolResult check = Check(settings);
  ASSERT_THAT(Findings(check), SizeIs(3)) << check.standardOutput;
  EXPECT_THAT(Findings(check)[0], HasSubstr("Money.fYOffset: \"one\" is not a number"));

  // The plug-in itself, once the main loop runs, names the same key in the chat, in its own
  // wording of the fault.
  const std::vector<std::string> trace = TraceOf(settings, R"({ "steps": [ { "mainLoop": 1 } ] })");
  EXPECT_THAT(trace, testing::Contains(HasSubstr(
                         "did not start: Money.fYOffset: invalid stof argument (value \"one\")")));
}

// Lines are counted as an editor counts them, whatever ends them.
TEST_F(SettingsCheckTest, CountsLinesWhateverEndsThem) {
  const std::string lines[] = {"[Money]", "", "fX=12", "fX=13", "[Monney]"};
  for (const char* end : {"\n", "\r\n", "\r"}) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    const std::vector<std::string> output = Findings(CheckText(text));
    EXPECT_THAT(output, testing::IsSupersetOf(
                            {"Velomark.ini:4: warning: Money.fX: repeated; only line 3 is read",
                             "Velomark.ini:5: warning: [Monney]: unknown section, never read (a "
                             "typo?)"}))
        << "line end " << testing::PrintToString(end);
  }
}

TEST_F(SettingsCheckTest, NamesTheRulesOfTheReaderThatHideAKey) {
  const ToolResult result = CheckText(
      "stray=1\n"        // 1: before any section
      "[Components]\n"   // 2
      "; bMoney=true\n"  // 3: a comment, not a problem
      "bMoney=true\n"    // 4
      "[Standart]\n"     // 5
      "bHP=yes\n"        // 6: the game's own health bar stays hidden
      "bRadar=false\n"   // 7
      "[Components]\n"   // 8: read never
      "bAmmo=true\n");   // 9
  const std::vector<std::string> output = Findings(result);
  // A superset match, since the file lacks most keys and so brings further findings.
  EXPECT_THAT(output, testing::IsSupersetOf(
                          {"Velomark.ini:1: warning: stray: before the first section, never read",
                           "Velomark.ini:6: warning: Standart.bHP: only \"true\" switches on, so "
                           "this reads as false (value \"yes\")",
                           "Velomark.ini:8: warning: [Components]: repeated section; only the "
                           "first is read"}));
  for (const std::string& line : output) {
    EXPECT_THAT(line, testing::Not(HasSubstr(":3:")));
    EXPECT_THAT(line, testing::Not(HasSubstr(":9:")));
  }
  EXPECT_EQ(result.exitCode, 1);
}

// With no settings file there is nothing to give a line number to, so the finding names the full
// path and counts as one error.
TEST_F(SettingsCheckTest, AFileThatCannotBeReadIsAProblem) {
  const ToolResult result = Run({"--check", "--game-dir", "nowhere"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(
      Findings(result, "nowhere"),
      ElementsAre((scratch / "nowhere" / "SAMPFUNCS" / "Velomark" / "Velomark.ini").string() +
                      ": cannot be read (no such file, or not allowed)",
                  "1 error, 0 warnings"));
}

// Exit code 2 marks a wrong command line, apart from 1 for problems in a file; the message goes to
// standard error and names the option refused.
TEST_F(SettingsCheckTest, TakesNoScenarioOptions) {
  const ToolResult result = Run({"--check", "--scenario", "a.json"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(
      result.ErrorLines(),
      ElementsAre("velomark-sim: --check takes only --game-dir, --module, --screen and --pack, not "
                  "--scenario"));
  // The same holds for an option that takes no value.
  const ToolResult queries = Run({"--check", "--trace-queries"});
  EXPECT_EQ(queries.exitCode, 2);
  EXPECT_THAT(
      queries.ErrorLines(),
      ElementsAre("velomark-sim: --check takes only --game-dir, --module, --screen and --pack, not "
                  "--trace-queries"));
}

}  // namespace
