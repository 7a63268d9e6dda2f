// The canvas as the loaded module uses it: scaling to the screen and digit strips, observed
// through the radar bar's boxes and the counters' glyphs.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/module/widget_trace.h"
#include "tests/recording_host.h"

using ::testing::ElementsAreArray;

namespace {

// Fixture for the tests with no parameter; it adds nothing to RecordingHostTest.
class CanvasTest : public RecordingHostTest {};

// --- Scaling --------------------------------------------------------------------------------

struct ScaleCase {
  // The screen size the game reports; the four strings after it are written as text into the
  // RadarBar settings, in canvas units of a 640 x 448 canvas.
  int32_t width, height;
  const char* fX;
  const char* fY;
  const char* fWidth;
  const char* fHeight;
  // The expected first draw line without its colour, which the test appends as " 0xFF000000".
  const char* border;  // the radar bar's first box
};

class CanvasScaleTest : public RecordingHostTest,
                        public ::testing::WithParamInterface<ScaleCase> {};

// Screen size is set after StartModule and before Present, so the scaling happens when the frame
// is drawn, not when the settings are read.
TEST_P(CanvasScaleTest, CanvasUnitsScaleToTheScreenSize) {
  const ScaleCase& c = GetParam();
  // The cases have no names, so this labels any failure with the screen and fX of its row.
  SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", fX " + c.fX);
  WriteSettings(OnlyComponents({"bRadarBar"})
                    .Set("RadarBar", "fX", c.fX)
                    .Set("RadarBar", "fY", c.fY)
                    .Set("RadarBar", "fWidth", c.fWidth)
                    .Set("RadarBar", "fHeight", c.fHeight));
  StartModule();
  Game().screenWidth = c.width;
  Game().screenHeight = c.height;
  const std::vector<std::string> frame = Present();
  // Guards the frame[2] index below; the first two lines come before any draw call, so index 2 is
  // the first box.
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[2], std::string(c.border) + " 0xFF000000");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(
        // The whole canvas is the whole screen.
        ScaleCase{640, 448, "0", "0", "640", "448", "DrawBox 0 0 640 448"},
        ScaleCase{800, 600, "0", "0", "640", "448", "DrawBox 0 0 800 600"},
        ScaleCase{1024, 768, "0", "0", "640", "448", "DrawBox 0 0 1024 768"},
        ScaleCase{1280, 720, "0", "0", "640", "448", "DrawBox 0 0 1280 720"},
        ScaleCase{1366, 768, "0", "0", "640", "448", "DrawBox 0 0 1366 768"},
        ScaleCase{1920, 1080, "0", "0", "640", "448", "DrawBox 0 0 1920 1080"},
        // Halves round up.
        ScaleCase{1920, 1080, "320", "400", "1", "10", "DrawBox 960 964 3 24"},
        ScaleCase{1366, 768, "320", "400", "100", "10", "DrawBox 683 686 213 17"},
        ScaleCase{800, 600, "500", "400", "100", "10", "DrawBox 625 536 125 13"},
        // Negative values are truncated after adding the half, not rounded.
        ScaleCase{1024, 768, "-0.8", "400", "100", "10", "DrawBox 0 686 160 17"},
        ScaleCase{1280, 720, "-0.8", "400", "100", "10", "DrawBox -1 643 200 16"},
        ScaleCase{800, 600, "-1", "400", "100", "10", "DrawBox 0 536 125 13"},
        ScaleCase{1920, 1080, "-1", "400", "100", "10", "DrawBox -2 964 300 24"}));

// No screen size is set before the first frame, and the box comes out at its canvas values, so
// that frame is drawn at 640 x 448.
TEST_F(CanvasTest, ScreenSizeIsAskedAgainForEveryFrame) {
  WriteSettings(OnlyComponents({"bRadarBar"}));
  StartModule();
  std::vector<std::string> frame = Present();
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[2], "DrawBox 500 400 100 10 0xFF000000");

  // At 1920 x 1080: 500 * 3 = 1500, 400 * 1080 / 448 = 964.3, giving 964, and 10 * 1080 / 448 =
  // 24.1, giving 24.
  Game().screenWidth = 1920;
  Game().screenHeight = 1080;
  frame = Present();
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[2], "DrawBox 1500 964 300 24 0xFF000000");
}

// --- Digit strips ---------------------------------------------------------------------------

// The ammo counter of a weapon in slot 6 draws its total alone, as one strip; with a 12-pixel
// glyph the first pen is ScaleX(Ammo.fX) less one advance.
struct StripCase {
  const char* name;
  const char* fX;
  const char* fLetterOffset;
  int32_t value;
  // The pens come out of the rows as the advance 12 * fLetterOffset, taken off the pen and
  // truncated at each step; for example 510 - 9.6 = 500.4 gives 500.
  std::vector<std::pair<int, int32_t>> glyphs;  // digit and pen, units first
};

class CanvasStripTest : public RecordingHostTest,
                        public ::testing::WithParamInterface<StripCase> {};

// Slot 6 shows the total alone, so the total is the only strip drawn and its digits are the digits
// of value.
TEST_P(CanvasStripTest, DigitsAreDrawnRightToLeftFromThePen) {
  const StripCase& c = GetParam();
  WriteSettings(OnlyComponents({"bAmmo"})
                    .Set("Ammo", "fX", c.fX)
                    .Set("Ammo", "fLetterWidth", "12")
                    .Set("Ammo", "fLetterOffset", c.fLetterOffset));
  StartModule();
  Game().weaponSlot = 6;
  Game().total = c.value;
  MainLoop();

  std::vector<std::string> drawn;
  // Each expected glyph is at Ammo.fY 100, 12 x 16, in the total's colour.
  for (const auto& [digit, pen] : c.glyphs) {
    drawn.push_back(GlyphLine(std::to_string(digit), pen, 100, 12, 16, 0xFFFFFFFF));
  }
  // The whole frame is compared, so any extra draw or any change in order fails the case.
  EXPECT_THAT(Present(), ElementsAreArray(Frame(drawn)));
}

// A negative fLetterOffset makes the advance -12: the first pen is 500 + 12 = 512, and each
// further digit moves 12 pixels right.
INSTANTIATE_TEST_SUITE_P(
    Strips, CanvasStripTest,
    ::testing::Values(
        StripCase{"WholeGlyphAdvance", "512", "1.0", 305, {{5, 500}, {0, 488}, {3, 476}}},
        // An advance of 9.6 pixels, truncated at every step: 10 pixels while the pen is
        // positive, 9 while it is negative.
        StripCase{"FractionalAdvancePositivePen",
                  "510",
                  "0.8",
                  1234,
                  {{4, 500}, {3, 490}, {2, 480}, {1, 470}}},
        StripCase{"FractionalAdvanceNegativePen",
                  "4",
                  "0.8",
                  1234,
                  {{4, -5}, {3, -14}, {2, -23}, {1, -32}}},
        // An advance of 8.4 pixels: 500.6, 491.6, 482.6 and 473.6 are truncated, not rounded.
        StripCase{
            "TruncatedNotRounded", "509", "0.7", 4321, {{1, 500}, {2, 491}, {3, 482}, {4, 473}}},
        StripCase{"NoAdvance", "500", "0", 305, {{5, 500}, {0, 500}, {3, 500}}},
        StripCase{"NegativeAdvanceMovesRight", "500", "-1", 305, {{5, 512}, {0, 524}, {3, 536}}},
        StripCase{"Zero", "512", "1", 0, {{0, 500}}},
        StripCase{"InnerZeros", "512", "1", 1000, {{0, 500}, {0, 488}, {0, 476}, {1, 464}}},
        StripCase{"LargestValue",
                  "512",
                  "1",
                  2147483647,
                  {{7, 500},
                   {4, 488},
                   {6, 476},
                   {3, 464},
                   {8, 452},
                   {4, 440},
                   {7, 428},
                   {4, 416},
                   {1, 404},
                   {2, 392}}}),
    [](const ::testing::TestParamInfo<StripCase>& row) { return row.param.name; });

// The total readout is total - clip, so 130 and 30 give 100, drawn as "001" from pen 500 down to
// 476.
TEST_F(CanvasTest, SecondStripStartsWhereTheFirstLeftThePen) {
  WriteSettings(OnlyComponents({"bAmmo"})
                    .Set("Ammo", "fX", "512")
                    .Set("Ammo", "fXOffset", "10")
                    .Set("Ammo", "fLetterWidth", "12")
                    .Set("Ammo", "fLetterOffset", "1"));
  StartModule();
  // Slot 3 is one of the slots that shows both readouts, so the clip is drawn as a second strip in
  // its own colour, 0xFFCCCCCC.
  Game().weaponSlot = 3;
  Game().total = 130;
  Game().clip = 30;
  MainLoop();

  // Reserve 100 ends with the pen at 464; the clip starts 10 pixels further left.
  EXPECT_THAT(Present(), ElementsAreArray(Frame({
                             GlyphLine("0", 500, 100, 12, 16, 0xFFFFFFFF),
                             GlyphLine("0", 488, 100, 12, 16, 0xFFFFFFFF),
                             GlyphLine("1", 476, 100, 12, 16, 0xFFFFFFFF),
                             GlyphLine("0", 454, 100, 12, 16, 0xFFCCCCCC),
                             GlyphLine("3", 442, 100, 12, 16, 0xFFCCCCCC),
                         })));
}

// Keeps the lines that contain text anywhere, in their original order; if no line matches, the
// result is empty.
std::vector<std::string> LinesContaining(const std::vector<std::string>& lines,
                                         const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

// The money starts at 0 and drops to INT32_MIN, so the change is exactly the most negative int32.
// Its magnitude, 2147483648, does not fit in int32, yet all ten digits must still be drawn.
TEST_F(CanvasTest, MostNegativeChangeDrawsAllTenDigitsOfItsMagnitude) {
  WriteSettings(OnlyComponents({"bMoney"}));
  StartModule();
  // The default money at start-up is the reference for the change, so the change is INT32_MIN - 0.
  Game().money = INT32_MIN;
  MainLoop();

  // The change indicator's row: Money.fY 40 plus Money.fYOffset 20. The first pen is
  // ScaleX(600) less one 10-pixel glyph.
  const uint32_t red = 0xFFAA0000;  // Money.iNegativeColor
  // The substring matches the indicator's row, y 60, and its 10 x 14 glyph size. Digits are drawn
  // units first from pen 590, each 10 pixels further left, and the minus glyph comes last at 490.
  EXPECT_THAT(LinesContaining(Present(), " 60 10 14 "), ElementsAreArray({
                                                            GlyphLine("8", 590, 60, 10, 14, red),
                                                            GlyphLine("4", 580, 60, 10, 14, red),
                                                            GlyphLine("6", 570, 60, 10, 14, red),
                                                            GlyphLine("3", 560, 60, 10, 14, red),
                                                            GlyphLine("8", 550, 60, 10, 14, red),
                                                            GlyphLine("4", 540, 60, 10, 14, red),
                                                            GlyphLine("7", 530, 60, 10, 14, red),
                                                            GlyphLine("4", 520, 60, 10, 14, red),
                                                            GlyphLine("1", 510, 60, 10, 14, red),
                                                            GlyphLine("2", 500, 60, 10, 14, red),
                                                            GlyphLine("-", 490, 60, 10, 14, red),
                                                        }));
}

}  // namespace
