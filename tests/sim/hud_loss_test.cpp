// A pack whose layout would leave the player without part of their HUD (a widget drawn wholly off
// the screen while the game's own display of it is switched off in [Standart]) is not installed
// without the player's word: --install-pack refuses it, naming the widgets and writing nothing,
// unless --anyway; the fit is offered when the pack was made at a screen of other proportions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/sim/sim_tool.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct LossCase {
  const char* name;
  SettingsFile (*pack)();              // the pack's settings
  std::vector<std::string> arguments;  // of the install, beside the pack and the game folder
  bool refused;
  std::vector<std::string> named;  // in the refusal: widgets and [Standart] keys
};

// Money and stars placed as on a 1920 × 1080 screen's pixels: past the 640-wide canvas.
SettingsFile OffTheScreen() {
  return SettingsFile::Complete().Set("Money", "fX", "1700").Set("Star", "fX", "1750");
}

const LossCase kLossCases[] = {
    {"WidgetsOffWithTheGamesOwnOff",
     OffTheScreen,
     {},
     true,
     {"  Money (the game's own is switched off: Standart.bMoney)",
      "  Star (the game's own is switched off: Standart.bWanted)"}},
    {"TheGamesOwnOnForOneOfThem",
     [] { return OffTheScreen().Set("Standart", "bMoney", "true"); },
     {},
     true,
     {"  Star (the game's own is switched off: Standart.bWanted)"}},
    {"TheLayoutOnlyIsTheSame", OffTheScreen, {"--layout-only"}, true, {"Money", "Star"}},
    // The radar bar shows armour too: the game's armour off is armour lost.
    {"RadarBarOffWithTheGamesArmourOff",
     [] {
       return SettingsFile::Complete()
           .Set("RadarBar", "fY", "-300")
           .Set("Standart", "bHP", "true")
           .Set("Standart", "bOP", "true");
     },
     {},
     true,
     {"  RadarBar (the game's own is switched off: Standart.bAP)"}},
    {"AnywayInstallsIt", OffTheScreen, {"--anyway"}, false, {}},
    {"TheGamesOwnShowsInstead",
     [] {
       return OffTheScreen().Set("Standart", "bMoney", "true").Set("Standart", "bWanted", "true");
     },
     {},
     false,
     {}},
    // The player's own layout stays: the pack's is not installed.
    {"TheLookOnlyKeepsThePlayersLayout", OffTheScreen, {"--look-only"}, false, {}},
    // Partly off the screen is a warning of the check, not a HUD lost.
    {"PartlyOffTheScreen",
     [] { return SettingsFile::Complete().Set("Money", "fX", "630"); },
     {},
     false,
     {}},
};

// Named in ctest's and gtest's lists by its name, not its bytes.
void PrintTo(const LossCase& row, std::ostream* out) { *out << row.name; }

class HudLossTest : public SimToolTest, public ::testing::WithParamInterface<LossCase> {
 protected:
  // The player's game folder and the pack made of their settings (at madeAt, when given).
  void Prepare(const SettingsFile& pack, const char* madeAt = nullptr) {
    game = MakeGameDir(SettingsFile::Complete(), "mine");
    MakeGameDir(pack, "theirs");
    std::vector<std::string> arguments = {"--export-pack", "theirs.zip", "--game-dir", "theirs"};
    if (madeAt) arguments.insert(arguments.end(), {"--screen", madeAt});
    const ToolResult exported = Run(arguments);
    ASSERT_EQ(exported.exitCode, 0) << exported.standardError;
    fs::remove_all(scratch / "theirs");
  }

  ToolResult Install(const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {"--install-pack", "theirs.zip", "--game-dir", "mine"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments);
  }

  fs::path game;
};

}  // namespace

TEST_P(HudLossTest, RefusesALayoutThatLeavesWidgetsLostUnlessTold) {
  const LossCase& row = GetParam();
  Prepare(row.pack());
  const FolderFiles before = FolderSnapshot(game);
  const ToolResult installed = Install(row.arguments);
  if (!row.refused) {
    EXPECT_EQ(installed.exitCode, 0) << installed.standardError;
    EXPECT_NE(FolderSnapshot(game), before) << "nothing was installed";
    return;
  }
  EXPECT_EQ(installed.exitCode, 2);
  EXPECT_EQ(FolderSnapshot(game), before)
      << "a refused install wrote: "
      << ::testing::PrintToString(Differences(before, FolderSnapshot(game)));
  EXPECT_THAT(installed.standardError, HasSubstr("would leave you without part of your HUD"));
  for (const std::string& named : row.named) {
    EXPECT_THAT(installed.standardError, HasSubstr(named));
  }
  EXPECT_THAT(installed.standardError, HasSubstr("nothing was installed"));
  EXPECT_THAT(installed.standardError, HasSubstr("--anyway"));
  EXPECT_THAT(installed.standardError, Not(HasSubstr("--fit-screen")))
      << "the pack names no screen: the fit is not the cause";
}

INSTANTIATE_TEST_SUITE_P(Layouts, HudLossTest, ::testing::ValuesIn(kLossCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Made at another screen's proportions: the refusal offers the fit at the player's screen.
TEST_F(HudLossTest, OffersTheFitForAPackMadeAtOtherProportions) {
  Prepare(OffTheScreen(), "2560x1080");
  const FolderFiles before = FolderSnapshot(game);
  const ToolResult refused = Install({"--screen", "1920x1080"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(FolderSnapshot(game), before);
  EXPECT_THAT(refused.standardError, HasSubstr("made at 2560 × 1080"));
  EXPECT_THAT(refused.standardError,
              HasSubstr("velomark-sim --fit-screen 1920x1080 --game-dir \""));

  const ToolResult sameShape = Install({"--screen", "3440x1440"});
  EXPECT_EQ(sameShape.exitCode, 2);
  EXPECT_THAT(sameShape.standardError, Not(HasSubstr("--fit-screen")));
}

// Checked before installing, the pack says the same.
TEST_F(HudLossTest, TheCheckOfThePackSaysItWouldBeInstalledOnlyWhenTold) {
  Prepare(OffTheScreen());
  const ToolResult checked = Run({"--check", "--pack", "theirs.zip", "--game-dir", "mine"});
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_THAT(checked.standardOutput,
              HasSubstr("the pack would leave you without part of your HUD:\n"
                        "  Money (the game's own is switched off: Standart.bMoney)\n"
                        "  Star (the game's own is switched off: Standart.bWanted)\n"
                        "it would be installed only with --anyway\n"));
  EXPECT_THAT(checked.standardOutput, Not(HasSubstr("the pack can be installed")));
}
