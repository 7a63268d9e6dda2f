// velomark-sim --fit-screen, and --check --screen's warning of pictures drawn out of their
// proportions, as a player runs them. What the fitted HUD draws is read from the plug-in's own
// trace at that screen and held to the bundled pictures' sizes (32 × 48 letters, 64 × 64 stars and
// crosshairs): an oracle of its own, which knows nothing of how the fit measures.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/sim/sim_tool.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

// One texture draw of a trace line "DrawTexture PATH X Y W H ROTATION COLOUR".
struct TextureDraw {
  std::string path;
  int x = 0, y = 0, w = 0, h = 0;
};

std::vector<TextureDraw> TextureDraws(const std::vector<std::string>& frame) {
  std::vector<TextureDraw> draws;
  for (const std::string& line : frame) {
    std::istringstream words(line);
    std::string call;
    TextureDraw draw;
    if (words >> call >> draw.path >> draw.x >> draw.y >> draw.w >> draw.h &&
        call == "DrawTexture") {
      draws.push_back(draw);
    }
  }
  return draws;
}

// The bundled pictures' proportions, width over height.
double PictureShape(const std::string& path) {
  return path.find("characters") != std::string::npos ? 32.0 / 48.0 : 1.0;
}

// Every picture shown: money rising with its change, ammo, aiming with a pistol, three stars.
std::string GameAt(int width, int height) {
  return R"({ "screen": [)" + std::to_string(width) + ", " + std::to_string(height) +
         R"(], "game": { "money": 12345, "weaponSlot": 2, "weaponType": 22, "clip": 7,
           "total": 34, "rightMouse": true, "wanted": 3 },
         "steps": [ { "mainLoop": 1, "present": 1 } ] })";
}

class ScreenFitTest : public SimToolTest {
 protected:
  std::vector<TextureDraw> DrawnIn(const fs::path& game, int width, int height) {
    const fs::path scenario = WriteFile("fit.json", GameAt(width, height));
    const ToolResult result = Run({"--game-dir", game.string(), "--scenario", scenario.string(),
                                   "--trace", "-", "--out", (scratch / "out").string()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    std::vector<std::string> trace;
    std::istringstream lines(result.standardOutput);
    for (std::string line; std::getline(lines, line);) trace.push_back(line);
    return TextureDraws(LastFrameDraws(trace));
  }
};

// Where a widget stands across: its drawn extent.
struct Extent {
  int left = INT32_MAX, right = INT32_MIN;
  double Middle() const { return (left + right) / 2.0; }
};

Extent ExtentOf(const std::vector<TextureDraw>& draws) {
  Extent extent;
  for (const TextureDraw& draw : draws) {
    extent.left = std::min(extent.left, draw.x);
    extent.right = std::max(extent.right, draw.x + draw.w);
  }
  return extent;
}

enum class Edge { kLeft, kMiddle, kRight };

struct FitCase {
  const char* name;
  int width, height;
  const char* component;  // the one widget switched on
  const char* section;
  const char* fX;  // where it stands
  Edge kept;
};

void PrintTo(const FitCase& fitCase, std::ostream* out) { *out << fitCase.name; }

struct StretchCase {
  const char* screen;
  const char* component;
  std::string words;  // worked out from the test settings; empty: no warning
};

void PrintTo(const StretchCase& stretch, std::ostream* out) {
  *out << stretch.component << " at " << stretch.screen;
}

class ScreenFitCaseTest : public ScreenFitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ScreenFitCaseTest, DrawsEveryPictureInProportionAndKeepsItsPlace) {
  const FitCase& fit = GetParam();
  const fs::path game = MakeGameDir(OnlyWidget(fit.component).Set(fit.section, "fX", fit.fX));
  const std::vector<TextureDraw> before = DrawnIn(game, fit.width, fit.height);
  ASSERT_FALSE(before.empty());

  const std::string screen = std::to_string(fit.width) + "x" + std::to_string(fit.height);
  const ToolResult result = Run({"--fit-screen", screen, "--game-dir", game.string()});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_THAT(result.standardOutput, Not(HasSubstr("not fitted"))) << result.standardOutput;

  const std::vector<TextureDraw> after = DrawnIn(game, fit.width, fit.height);
  ASSERT_EQ(after.size(), before.size());
  for (const TextureDraw& draw : after) {
    const double shape = static_cast<double>(draw.w) / draw.h / PictureShape(draw.path);
    EXPECT_NEAR(shape, 1.0, 0.02) << draw.path << " drawn " << draw.w << " × " << draw.h;
  }
  const Extent was = ExtentOf(before);
  const Extent now = ExtentOf(after);
  switch (fit.kept) {
    case Edge::kLeft: EXPECT_NEAR(now.left, was.left, 1) << "the left edge moved"; break;
    case Edge::kMiddle: EXPECT_NEAR(now.Middle(), was.Middle(), 1) << "the middle moved"; break;
    case Edge::kRight: EXPECT_NEAR(now.right, was.right, 1) << "the right edge moved"; break;
  }
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].y, before[i].y) << "nothing moves up or down";
    EXPECT_EQ(after[i].h, before[i].h) << "heights stay";
  }
}

// The test settings' money, ammo and stars end at 600 (right), the crosshair stands in the
// middle; other places are planted by fX. Numbers are anchored at their right end by the plug-in,
// so a number elsewhere keeps its place as drawn in the state the fit measures (the preview's
// state of everything at once), not in every state: the cases keep to rows of stars there.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitCaseTest,
    ::testing::Values(
        FitCase{"money_on_the_right_at_21_9", 2560, 1080, "bMoney", "Money", "600", Edge::kRight},
        FitCase{"ammo_on_the_right_at_32_9", 5120, 1440, "bAmmo", "Ammo", "600", Edge::kRight},
        FitCase{"stars_in_the_middle_at_21_9", 2560, 1080, "bStar", "Star", "350", Edge::kMiddle},
        FitCase{"stars_on_the_left_at_16_9", 1920, 1080, "bStar", "Star", "80", Edge::kLeft},
        FitCase{"stars_on_the_right_at_5_4", 1280, 1024, "bStar", "Star", "630", Edge::kRight},
        FitCase{"crosshair_off_the_middle_keeps_its_middle", 3440, 1440, "bCrosshair", "Crosshair",
                "100", Edge::kMiddle}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScreenFitTest, ChangesOnlyTheValuesItMustAndTheUndoPutsTheBytesBack) {
  const fs::path game = MakeGameDir(SettingsFile::Complete());
  const fs::path ini = game / "SAMPFUNCS" / "Velomark" / "Velomark.ini";
  // A player's file: Windows line ends, a comment, an unknown key, blanks around a value.
  std::string text = "; my HUD\r\n";
  std::ifstream in(ini, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "fLetterWidth=10") line = "fLetterWidth =  10  ";
    text += line + "\r\n";
    if (line == "[Star]") text += "myNote=keep me\r\n";
  }
  in.close();
  std::ofstream(ini, std::ios::binary) << text;
  const std::vector<uint8_t> original = FileBytes(ini);

  const ToolResult result = Run({"--fit-screen", "2560x1080", "--game-dir", game.string()});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  std::vector<std::string> changedKeys;
  for (const std::string& out : result.OutputLines()) {
    if (out.starts_with("changed: ")) changedKeys.push_back(out.substr(9, out.find(" =") - 9));
  }
  EXPECT_THAT(changedKeys, ::testing::IsSupersetOf({"Money.fLetterWidth", "Star.fWidth"}));

  // Line by line, the file differs only in the values of the keys said to change.
  const std::vector<uint8_t> fitted = FileBytes(ini);
  const std::string after(fitted.begin(), fitted.end());
  std::istringstream a(text), b(after);
  std::string lineA, lineB, section;
  size_t differing = 0;
  while (std::getline(a, lineA) && std::getline(b, lineB)) {
    if (lineA.starts_with("[")) section = lineA.substr(1, lineA.find(']') - 1);
    if (lineA == lineB) continue;
    ++differing;
    const std::string key = lineA.substr(0, lineA.find_first_of(" ="));
    EXPECT_THAT(changedKeys, ::testing::Contains(section + "." + key)) << lineB;
    EXPECT_EQ(lineA.substr(0, lineA.find('=')), lineB.substr(0, lineB.find('=')));
    EXPECT_TRUE(lineB.ends_with("\r")) << "the line end stays";
  }
  EXPECT_EQ(differing, changedKeys.size());
  EXPECT_THAT(after, HasSubstr("; my HUD\r\n"));
  EXPECT_THAT(after, HasSubstr("myNote=keep me\r\n"));

  const ToolResult undo = Run({"--undo-install", "--game-dir", game.string()});
  ASSERT_EQ(undo.exitCode, 0) << undo.standardError;
  EXPECT_EQ(FileBytes(ini), original);
}

TEST_F(ScreenFitTest, AFittedLayoutIsFittedAgainWithoutWriting) {
  const fs::path game = MakeGameDir(SettingsFile::Complete());
  ASSERT_EQ(Run({"--fit-screen", "2560x1080", "--game-dir", game.string()}).exitCode, 0);
  const FolderFiles fitted = FolderSnapshot(game);
  const ToolResult again = Run({"--fit-screen", "2560x1080", "--game-dir", game.string()});
  ASSERT_EQ(again.exitCode, 0) << again.standardError;
  EXPECT_THAT(again.standardOutput, HasSubstr("nothing was written"));
  EXPECT_THAT(Differences(fitted, FolderSnapshot(game)), ::testing::IsEmpty());
}

TEST_F(ScreenFitTest, KeepsTheHudInTheCentredSixteenByNineArea) {
  // On 3440 × 1440 the 16:9 area is 2560 wide, from 440 to 3000. The stars end at 600 of 640
  // canvas units: 40 units from the right edge, 160 pixels of the area's.
  const fs::path game = MakeGameDir(OnlyWidget("bStar"));
  const ToolResult result =
      Run({"--fit-screen", "3440x1440", "--centre-16x9", "--game-dir", game.string()});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  const Extent stars = ExtentOf(DrawnIn(game, 3440, 1440));
  EXPECT_NEAR(stars.right, 3000 - 160, 1);
  // On a 16:9 screen the same layout draws the stars just as wide, relative to the screen.
  const fs::path sixteenByNine = MakeGameDir(OnlyWidget("bStar"), "wide");
  ASSERT_EQ(Run({"--fit-screen", "2560x1440", "--game-dir", sixteenByNine.string()}).exitCode, 0);
  const Extent there = ExtentOf(DrawnIn(sixteenByNine, 2560, 1440));
  EXPECT_NEAR(stars.right - stars.left, there.right - there.left, 2);
}

class ScreenFitCheckTest : public ScreenFitTest,
                           public ::testing::WithParamInterface<StretchCase> {};

TEST_P(ScreenFitCheckTest, WarnsOfPicturesDrawnOutOfProportion) {
  const fs::path game = MakeGameDir(OnlyWidget(GetParam().component));
  const ToolResult result =
      Run({"--check", "--screen", GetParam().screen, "--game-dir", game.string()});
  if (GetParam().words.empty()) {
    EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
    EXPECT_THAT(result.standardOutput, HasSubstr("settings OK"));
  } else {
    EXPECT_EQ(result.exitCode, 1) << result.standardOutput;
    EXPECT_THAT(result.standardOutput, HasSubstr(GetParam().words));
  }
}

// Stars 10 × 10 canvas units: at 2560 × 1080, 40 × 24 pixels (24.1 rounded), 1.67 times as wide
// as the 64 × 64 picture. Letters 10 × 14 at 2560 × 1080: 40 × 34 against 32 × 48, 1.76. At
// 1280 × 1024 letters are 20 × 32, 0.94 as wide: within bounds; stars 20 × 23 are 1.15 times as
// tall, no more. At 800 × 1280 (a screen on its side) the crosshair's 20 × 20 are 25 × 57.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitCheckTest,
    ::testing::Values(
        StretchCase{"2560x1080", "bStar",
                    "Star.fWidth: on 2560 × 1080 the stars are drawn 1.67 times as wide as their "
                    "pictures (velomark-sim --fit-screen 2560x1080"},
        StretchCase{"2560x1080", "bMoney",
                    "Money.fLetterWidth: on 2560 × 1080 the money's letters are drawn 1.76 times "
                    "as wide as their pictures"},
        StretchCase{"1600x1200", "bMoney", ""}, StretchCase{"1600x1200", "bStar", ""},
        StretchCase{"800x1280", "bCrosshair",
                    "Crosshair.fHeight: on 800 × 1280 the crosshair is drawn 2.28 times as tall "
                    "as its picture"}));

}  // namespace
