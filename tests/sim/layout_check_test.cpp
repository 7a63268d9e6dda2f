// velomark-sim --check on the layout: each fault planted in a settings file is found in what the
// plug-in draws in the preview's state of everything at once at 1280 × 720, and named on the
// line of the key to change. The figures in the expected words are worked out by hand below
// from the test settings (tests/settings_file.cpp): 1280 / 640 = 2 pixels a canvas unit across,
// 720 / 448 down.
#include <gmock/gmock.h>

#include <array>
#include <fstream>

#include "tests/sim/sim_tool.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

struct PlantedFault {
  const char* what;
  std::vector<std::array<const char*, 3>> set;  // section, key, value
  const char* section;                          // the warning stands on the line of this key
  const char* key;
  std::string words;
};

const PlantedFault kFaults[] = {
    // 500 + 100 wide ends at 700, 60 past the right edge.
    {"a widget partly off the screen",
     {{"RadarBar", "fX", "600"}},
     "RadarBar",
     "fX",
     "the radar bar reaches 60 canvas units past the right edge of the screen (change "
     "RadarBar.fX or RadarBar.fWidth)"},
    // Centred 40 above the top, 20 high.
    {"a widget wholly off the screen",
     {{"Crosshair", "fY", "-40"}},
     "Crosshair",
     "fY",
     "the crosshair is drawn wholly off the screen, beyond its top edge (change Crosshair.fY or "
     "Crosshair.fHeight)"},
    // Stars 10 high at 100 meet the ammo's letters at 100 (16 px of 720: 10 units), but not
    // while the money shows a change, which moves the ammo 20 down. Across, the stars at
    // 1060..1200 px meet letters from 1064 (the clip's first) to 1197 (the total's last):
    // 133 px, 66.5 units; the clip's other letter, 1035..1061, touches a star by one pixel only.
    {"two widgets overlapping in one state",
     {{"Star", "fY", "100"}},
     "Star",
     "fY",
     "the row of stars covers part of the ammo while the money shows no change (66.5 × 10 "
     "canvas units; move one of them: Star.fX, Star.fY, Ammo.fX or Ammo.fY)"},
    // While the change shows, the ammo moves 40 up instead of down: 161 - 63 = 98 px, and meets
    // the change's letters at 96..118 px (22 high: 14 × 720 / 448 = 22.4999... in doubles) over
    // 20 px, 12.4 units; across, the ammo's letters meet the change's, at 1120..1200 px, from
    // 1120 to 1197 (the total's last letter, 1171..1197): 77 px.
    {"two widgets overlapping in the other state",
     {{"Ammo", "fYOffset", "-40"}},
     "Ammo",
     "fY",
     "the ammo covers part of the money while the money shows a change (38.5 × 12.4 canvas "
     "units; move one of them: Ammo.fX, Ammo.fY, Ammo.fYOffset, Money.fX, Money.fY or "
     "Money.fYOffset)"},
    {"a colour of alpha 0",
     {{"Star", "iEmptyColorA", "0"}},
     "Star",
     "iEmptyColorA",
     "alpha 0, so what the row of stars draws in this colour never shows, though the row of "
     "stars is on (Components.bStar)"},
    // 2 × 720 / 448 = 3.2 px high; 13 × 2 = 26 wide.
    {"letters too small at 1280 × 720",
     {{"Ammo", "fLetterHeight", "2"}},
     "Ammo",
     "fLetterHeight",
     "the ammo's letters are drawn 26 × 3 pixels at 1280 × 720, too small to make out (4 pixels "
     "a side at least; change Ammo.fLetterWidth or Ammo.fLetterHeight)"},
    {"stars too small at 1280 × 720",
     {{"Star", "fWidth", "1"}},
     "Star",
     "fWidth",
     "the stars are drawn 2 × 16 pixels at 1280 × 720, too small to make out (4 pixels a side "
     "at least; change Star.fWidth or Star.fHeight)"},
};

class LayoutCheckTest : public SimToolTest {
 protected:
  ToolResult Check(const SettingsFile& settings) {
    MakeGameDir(settings);
    return Run({"--check", "--game-dir", "game"});
  }
  // The check's findings: its lines after the first, which names the game folder.
  std::vector<std::string> Findings(const ToolResult& result) {
    return LinesAfterGameFolder(result, scratch / "game");
  }
};

TEST_F(LayoutCheckTest, FindsEachPlantedFaultOnTheLineOfItsKey) {
  for (const PlantedFault& fault : kFaults) {
    SettingsFile settings = SettingsFile::Complete();
    for (const auto& [section, key, value] : fault.set) settings.Set(section, key, value);
    const ToolResult result = Check(settings);
    EXPECT_EQ(result.exitCode, 1) << fault.what;
    EXPECT_THAT(
        Findings(result),
        ElementsAre("Velomark.ini:" + LineOf(settings.Text(), fault.section, fault.key) +
                        ": warning: " + fault.section + "." + fault.key + ": " + fault.words,
                    "0 errors, 1 warning"))
        << fault.what;
  }
}

// Off, a widget draws nothing, so nothing of it can be in the way.
TEST_F(LayoutCheckTest, AWidgetSwitchedOffIsNotWarnedOf) {
  const SettingsFile settings = SettingsFile::Complete()
                                    .Set("Components", "bStar", "false")
                                    .Set("Star", "iEmptyColorA", "0")
                                    .Set("Star", "fY", "100")
                                    .Set("Components", "bRadarBar", "false")
                                    .Set("RadarBar", "fX", "600");
  const ToolResult result = Check(settings);
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
  EXPECT_THAT(Findings(result), ElementsAre("settings OK"));
}

// The warnings come from the draws, not from the settings: stars placed off the screen whose
// texture the game cannot load draw nothing, and are not warned of.
TEST_F(LayoutCheckTest, WhatThePlugInDoesNotDrawIsNotWarnedOf) {
  const SettingsFile settings = SettingsFile::Complete().Set("Star", "fX", "700");
  const ToolResult drawn = Check(settings);
  EXPECT_THAT(Findings(drawn),
              ElementsAre(HasSubstr("warning: Star.fX: the row of stars reaches 60 canvas units "
                                    "past the right edge"),
                          "0 errors, 1 warning"));

  fs::remove(scratch / "game" / "SAMPFUNCS" / "Velomark" / "star" / "star.png");
  const ToolResult undrawn = Run({"--check", "--game-dir", "game"});
  EXPECT_EQ(undrawn.exitCode, 0) << undrawn.standardOutput;
  EXPECT_THAT(Findings(undrawn), ElementsAre("settings OK"));
}

// With a broken number the plug-in does not start and draws nothing; the error is the news.
TEST_F(LayoutCheckTest, SettingsThePlugInWouldNotStartWithHaveNoLayout) {
  const SettingsFile settings =
      SettingsFile::Complete().Set("RadarBar", "fX", "600").Set("Money", "fY", "abc");
  const ToolResult result = Check(settings);
  EXPECT_THAT(Findings(result),
              ElementsAre(HasSubstr("Money.fY: \"abc\" is not a number"), "1 error, 0 warnings"));
}

// Without a plug-in to draw it the layout is not checked, and the check says so; the colours
// are still judged.
TEST_F(LayoutCheckTest, SaysWhenThereIsNoPlugInToDrawTheLayout) {
  const SettingsFile settings = SettingsFile::Complete().Set("Star", "iFullColorA", "0");
  MakeGameDir(settings);
  const ToolResult result = Run({"--check", "--game-dir", "game", "--module", "nowhere.sf"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(
      Findings(result),
      ElementsAre(
          HasSubstr("warning: Star.iFullColorA: alpha 0"),
          "Velomark.ini: warning: the layout is not checked: " + (scratch / "nowhere.sf").string() +
              ": no plug-in file there (unzip Velomark.zip into the game folder, or name "
              "the plug-in with --module)",
          "0 errors, 2 warnings"));
}

}  // namespace
