// The texture set as the loaded module uses it: the files it loads, the chat line that names the
// ones that did not load, and the glyphs drawn without them.
#include <gmock/gmock.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/texture_files.h"
#include "tests/module/widget_trace.h"
#include "tests/recording_host.h"

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class TextureSetTest : public RecordingHostTest {};

std::string LoadFailureLine(const std::string& paths) {
  return "AddChatMessage 0xFFFFFFFF Plugin {AA5555}'Velomark' {FFFFFF}could not load: " + paths;
}

TEST_F(TextureSetTest, TexturesThatDoNotLoadAreNamedOnceAndNeverDrawn) {
  WriteSettings(SettingsFile::Complete()
                    .Set("Components", "bRadarBar", "false")
                    .Set("Components", "bMoney", "false")
                    .Set("Components", "bCrosshair", "false")
                    .Set("Ammo", "fX", "512")
                    .Set("Ammo", "fLetterWidth", "12")
                    .Set("Ammo", "fLetterOffset", "1"));
  RemoveTextureFile("SAMPFUNCS\\Velomark\\star\\star.png");
  RemoveTextureFile("SAMPFUNCS\\Velomark\\characters\\0.png");
  Game().weaponSlot = 6;
  Game().total = 305;
  Game().wanted = 2;
  LoadModule();

  const std::vector<std::string> first = MainLoop();
  // Every texture is still asked for, in load order; the failures follow the loaded message.
  for (const char* path : kTextureFiles) {
    EXPECT_THAT(first, Contains(std::string("LoadTextureFromFile ") + path));
  }
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[first.size() - 2],
            "AddChatMessage 0xFFFFFFFF Plugin {AA5555}'Velomark' {FFFFFF}was loaded! Author: "
            "{AA5555}Quendril");
  EXPECT_EQ(first.back(), LoadFailureLine("SAMPFUNCS\\Velomark\\star\\star.png, "
                                          "SAMPFUNCS\\Velomark\\characters\\0.png"));
  EXPECT_THAT(MainLoop(), Not(Contains(HasSubstr("could not load"))));

  // The stars have no texture at all; the ammo total loses only its 0.
  EXPECT_THAT(Present(), ElementsAreArray(Frame({
                             GlyphLine("5", 500, 100, 12, 16, 0xFFFFFFFF),
                             GlyphLine("3", 476, 100, 12, 16, 0xFFFFFFFF),
                         })));
}

// The failure line names files in load order while they fit in one chat line of at most 144
// characters, then counts the rest.
struct TextureLineCase {
  const char* name;
  std::vector<std::string> removed;  // empty: every file
  std::string named;
};

class TextureSetLineTest : public RecordingHostTest,
                           public ::testing::WithParamInterface<TextureLineCase> {};

TEST_P(TextureSetLineTest, NamesTheFirstFilesThatFitAndCountsTheRest) {
  std::vector<std::string> removed = GetParam().removed;
  if (removed.empty()) removed.assign(std::begin(kTextureFiles), std::end(kTextureFiles));
  for (const std::string& file : removed) RemoveTextureFile(file);
  WriteSettings(SettingsFile::Complete());
  LoadModule();
  const std::vector<std::string> trace = MainLoop();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), LoadFailureLine(GetParam().named));
  EXPECT_LE(trace.back().size() - std::string("AddChatMessage 0xFFFFFFFF ").size(), 144u);
}

const std::string kStar = "SAMPFUNCS\\Velomark\\star\\star.png";
const std::string kZero = "SAMPFUNCS\\Velomark\\characters\\0.png";
const std::string kOne = "SAMPFUNCS\\Velomark\\characters\\1.png";

INSTANTIATE_TEST_SUITE_P(
    Files, TextureSetLineTest,
    ::testing::Values(TextureLineCase{"One", {kOne}, kOne},
                      TextureLineCase{"ThreeOfWhichTwoFit",
                                      {kZero, kStar, kOne},
                                      kStar + ", " + kZero + " and 1 more"},
                      TextureLineCase{"All",
                                      {},
                                      kStar + ", SAMPFUNCS\\Velomark\\crosshairs\\pistol.png"
                                              " and 16 more"}),
    [](const ::testing::TestParamInfo<TextureLineCase>& row) { return row.param.name; });

}  // namespace
