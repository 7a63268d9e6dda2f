// The screen a pack was made at: written into About.txt by --export-pack, read back tolerantly
// from any About.txt (a pack from another tool may lack the line or hold junk in it: the screen
// is then unknown), and told to a player trying the pack on a screen of other proportions, with
// the fit to run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "sim/pack/pack_reading.h"
#include "sim/pack/pack_screen.h"
#include "tests/sim/sim_tool.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct AboutCase {
  const char* about;
  std::optional<ScreenSize> screen;
};

const AboutCase kAboutCases[] = {
    {"A Velomark HUD\r\n\r\nMade with: velomark-sim 1\r\nMade at screen: 2560 x 1080\r\n",
     ScreenSize{2560, 1080}},
    {"Made at screen: 1920x1080", ScreenSize{1920, 1080}},  // no line end at all
    {"made at SCREEN:   3440 X 1440  \n", ScreenSize{3440, 1440}},
    {"Made at screen: 1280 \xC3\x97 720\n", ScreenSize{1280, 720}},       // "×" in UTF-8
    {"\xEF\xBB\xBFMade at screen: 800 x 600\r\n", ScreenSize{800, 600}},  // Notepad's mark
    // From another tool, or hand-edited: unknown, never an error.
    {"", std::nullopt},
    {"A HUD by someone\r\nAuthor: me\r\n", std::nullopt},
    {"Made at screen:\r\n", std::nullopt},
    {"Made at screen: wide\r\n", std::nullopt},
    {"Made at screen: 1920 x\r\n", std::nullopt},
    {"Made at screen: 1920 x 1080 pixels\r\n", std::nullopt},
    {"Made at screen: 0 x 1080\r\n", std::nullopt},
    {"Made at screen: -1920 x 1080\r\n", std::nullopt},
    {"Made at screen: 99999 x 1080\r\n", std::nullopt},  // no display is that wide
    {"Made at screen: 99999999999999999999 x 1080\r\n", std::nullopt},
    {"Made at screen: 1920 / 1080\r\n", std::nullopt},
};

}  // namespace

TEST(PackScreenTest, ReadsTheScreenOfAnAboutTextOrNone) {
  for (const AboutCase& row : kAboutCases) {
    EXPECT_EQ(MadeAtScreen(Bytes(row.about)), row.screen) << "About.txt: " << row.about;
  }
}

TEST(PackScreenTest, ReadsBackTheLineItWrites) {
  for (const ScreenSize screen :
       {ScreenSize{1, 1}, ScreenSize{8192, 8192}, ScreenSize{2560, 1080}}) {
    EXPECT_EQ(MadeAtScreen(Bytes("Name: x\r\n" + MadeAtScreenLine(screen) + "\r\n")), screen);
  }
}

TEST(PackScreenTest, TellsScreensOfOtherProportions) {
  struct Case {
    ScreenSize a, b;
    bool other;
  };
  const Case cases[] = {
      {{1920, 1080}, {1366, 768}, false},  // both 16:9, a pixel apart
      {{1920, 1080}, {1280, 720}, false}, {{2560, 1080}, {3440, 1440}, false},  // both "21:9"
      {{1920, 1080}, {2560, 1080}, true}, {{1920, 1080}, {1920, 1200}, true},   // 16:10
      {{800, 600}, {1920, 1080}, true},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(OtherProportions(row.a, row.b), row.other)
        << ScreenWords(row.a) << " and " << ScreenWords(row.b);
    EXPECT_EQ(OtherProportions(row.b, row.a), row.other) << "not the same both ways";
  }
}

class PackScreenCommandTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    MakeGameDir(SettingsFile::Complete(), "made");
    game = MakeGameDir(SettingsFile::Complete(), "mine");
  }

  std::string AboutOf(const fs::path& pack) {
    const PackReading reading = ReadPack(FileBytes(pack));
    EXPECT_TRUE(reading.about.has_value()) << "the pack holds no About.txt";
    return reading.about ? std::string(reading.about->begin(), reading.about->end()) : "";
  }

  fs::path game;
};

TEST_F(PackScreenCommandTest, TheExportWritesTheScreenItWasMadeAt) {
  const ToolResult exported =
      Run({"--export-pack", "wide.zip", "--game-dir", "made", "--screen", "2560x1080"});
  ASSERT_EQ(exported.exitCode, 0) << exported.standardError;
  const std::string about = AboutOf(scratch / "wide.zip");
  EXPECT_THAT(about, HasSubstr("\r\nMade at screen: 2560 x 1080\r\n")) << about;
  EXPECT_EQ(MadeAtScreen(Bytes(about)), (ScreenSize{2560, 1080}));
}

#ifndef _WIN32
// Natively no display is known: a pack made without --screen names none, rather than a guess.
TEST_F(PackScreenCommandTest, AnExportWithoutAKnownScreenNamesNone) {
  ASSERT_EQ(Run({"--export-pack", "plain.zip", "--game-dir", "made"}).exitCode, 0);
  EXPECT_THAT(AboutOf(scratch / "plain.zip"), Not(HasSubstr("Made at screen")));
}
#endif

struct TriedCase {
  const char* madeAt;        // --screen of the export; null: none
  const char* playerScreen;  // --screen of the trial; null: none
  bool told;
};

std::string ScreenName(const char* screen) { return screen ? screen : "none"; }

void PrintTo(const TriedCase& row, std::ostream* out) {
  *out << "made at " << ScreenName(row.madeAt) << ", tried at " << ScreenName(row.playerScreen);
}

class PackScreenTrialTest : public PackScreenCommandTest,
                            public ::testing::WithParamInterface<TriedCase> {};

// Both ways of trying a pack, --check --pack and --preview --pack, say so when it was made at
// other proportions than the player's screen, and give the fit to run; otherwise nothing.
TEST_P(PackScreenTrialTest, TellsAPackMadeAtOtherProportionsAndOffersTheFit) {
  const TriedCase& row = GetParam();
  std::vector<std::string> exportArguments = {"--export-pack", "their.zip", "--game-dir", "made"};
  if (row.madeAt) exportArguments.insert(exportArguments.end(), {"--screen", row.madeAt});
  ASSERT_EQ(Run(exportArguments).exitCode, 0);
  for (const char* run : {"--check", "--preview"}) {
    std::vector<std::string> arguments = {run, "--pack", "their.zip", "--game-dir", "mine"};
    if (row.playerScreen) arguments.insert(arguments.end(), {"--screen", row.playerScreen});
    const ToolResult tried = Run(arguments);
    ASSERT_NE(tried.exitCode, 2) << run << ": " << tried.standardError;
    if (row.told) {
      const std::string player = std::string(row.playerScreen);
      EXPECT_THAT(tried.standardOutput,
                  HasSubstr("this pack was made at 2560 × 1080, a screen of other proportions "
                            "than yours (" +
                            player.substr(0, player.find('x')) + " × " +
                            player.substr(player.find('x') + 1) + ")"))
          << run;
      EXPECT_THAT(tried.standardOutput,
                  HasSubstr("velomark-sim --fit-screen " + player + " --game-dir \""))
          << run << " offers no fit";
    } else {
      EXPECT_THAT(tried.standardOutput, Not(HasSubstr("made at"))) << run;
    }
  }
}

const TriedCase kTriedCases[] = {
    {"2560x1080", "1920x1080", true},  {"2560x1080", "1280x1024", true},
    {"2560x1080", "3440x1440", false}, {nullptr, "1920x1080", false},
#ifndef _WIN32
    {"2560x1080", nullptr, false},  // natively, no screen of the player's is known without it
#endif
};
INSTANTIATE_TEST_SUITE_P(Screens, PackScreenTrialTest, ::testing::ValuesIn(kTriedCases),
                         [](const auto& param) {
                           return "MadeAt" + ScreenName(param.param.madeAt) + "TriedAt" +
                                  ScreenName(param.param.playerScreen);
                         });
