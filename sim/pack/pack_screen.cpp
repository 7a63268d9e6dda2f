/*
 * Reads the screen size an About.txt names and, when its proportions differ from the player's
 * screen, builds the words that say so together with the fit command to run. MadeAtScreen looks
 * through the first 64 KiB of the bytes, with any UTF-8 byte order mark dropped, for the first
 * line that begins with the label, ignoring case, and reads the rest of that line as a width, a
 * separator and a height. MadeAtScreenLine writes the same line in a form MadeAtScreen reads back.
 * OtherScreenWords gives no words when there is no About.txt, no labelled line, an unreadable size
 * or an unknown player screen, or when the proportions agree within the tolerance.
 */
#include "sim/pack/pack_screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ascii.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/screen_fit.h"

namespace {

// No About.txt a player writes is longer; a longer one is read only this far.
constexpr size_t kMostAboutBytes = size_t{64} * 1024;

// Drops spaces and tabs from both ends and a trailing carriage return, so CRLF lines read like LF
// lines; a line of only blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A side of a screen at the start of text, taken off it.
std::optional<int32_t> TakeSide(std::string_view& text) {
  int32_t side = 0;
  // from_chars takes an optional minus and decimal digits, with no plus sign or leading blank; an
  // out-of-range number also fails here, and IsScreenSide must then accept the value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  if (error != std::errc() || !IsScreenSide(side)) return std::nullopt;
  // Only the digits read are removed, so the caller sees what follows: "1920x1080" leaves "x1080".
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return side;
}

// "1920 x 1080", "1920x1080", "1920 × 1080" (in UTF-8), "1920 X 1080"; nothing may follow.
std::optional<ScreenSize> ReadScreen(std::string_view text) {
  const std::optional<int32_t> width = TakeSide(text);
  if (!width) return std::nullopt;
  text = Trimmed(text);
  // The two-byte UTF-8 sign is tried before a plain x or X; any other separator means no screen.
  if (text.starts_with("\xC3\x97")) {
    text.remove_prefix(2);
  } else if (text.starts_with("x") || text.starts_with("X")) {
    text.remove_prefix(1);
  } else {
    return std::nullopt;
  }
  text = Trimmed(text);
  const std::optional<int32_t> height = TakeSide(text);
  // Only blanks may follow the height, so "1920 x 1080p" gives none.
  if (!height || !Trimmed(text).empty()) return std::nullopt;
  return ScreenSize{*width, *height};
}

// Compares byte by byte with ASCII case folded, so "made at SCREEN:" matches; a line shorter than
// the label cannot.
bool StartsWithLabel(std::string_view line) {
  if (line.size() < kMadeAtScreenLabel.size()) return false;
  for (size_t i = 0; i < kMadeAtScreenLabel.size(); ++i) {
    if (AsciiLower(line[i]) != AsciiLower(kMadeAtScreenLabel[i])) return false;
  }
  return true;
}

}  // namespace

// A 1920 by 1080 screen gives "Made at screen: 1920 x 1080", which ReadScreen reads back to the
// same size.
std::string MadeAtScreenLine(const ScreenSize& screen) {
  return std::string(kMadeAtScreenLabel) + " " + std::to_string(screen.width) + " x " +
         std::to_string(screen.height);
}

std::optional<ScreenSize> MadeAtScreen(std::span<const uint8_t> about) {
  // A label that lies past the first 64 KiB is never found.
  std::string_view text(reinterpret_cast<const char*>(about.data()),
                        std::min(about.size(), kMostAboutBytes));
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // Notepad's mark of UTF-8
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // When no newline is left, end is npos, so the whole remaining text is the last line and the
    // loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The first labelled line decides: if it does not read as a screen, the result is none even
    // when a later line would read.
    if (StartsWithLabel(line)) return ReadScreen(Trimmed(line.substr(kMadeAtScreenLabel.size())));
  }
  return std::nullopt;
}

std::optional<ScreenSize> MadeAtScreen(const PackReading& reading) {
  if (!reading.about) return std::nullopt;
  return MadeAtScreen(*reading.about);
}

// Cross-multiplies in double so the products cannot overflow int32. For example, 1920x1080 against
// 1280x720 gives 1382400/1382400 = 1, the same proportions; against 1280x1024 it gives about 1.42,
// other proportions unless kFitTolerance exceeds 0.42.
bool OtherProportions(const ScreenSize& a, const ScreenSize& b) {
  const double ratio =
      (static_cast<double>(a.width) * b.height) / (static_cast<double>(a.height) * b.width);
  return std::fabs(ratio - 1) > kFitTolerance;
}

// The game folder is quoted so that a path with spaces stays one argument.
std::string FitCommand(const ScreenSize& screen, const std::filesystem::path& gameDir) {
  return "velomark-sim --fit-screen " + ScreenOption(screen) + " --game-dir \"" + Utf8Of(gameDir) +
         "\"";
}

std::optional<std::string> OtherScreenWords(const PackReading& reading,
                                            const std::optional<ScreenSize>& playerScreen,
                                            const std::filesystem::path& gameDir) {
  const std::optional<ScreenSize> madeAt = MadeAtScreen(reading);
  // The command offered is for the player's screen, not the pack's, and the two lines of the
  // message are joined by "\n".
  if (!madeAt || !playerScreen || !OtherProportions(*madeAt, *playerScreen)) return std::nullopt;
  return "this pack was made at " + ScreenWords(*madeAt) +
         ", a screen of other proportions than yours (" + ScreenWords(*playerScreen) +
         "): its letters, stars and crosshair may be drawn out of shape on yours\n"
         "once it is installed, this draws them in proportion on your screen, each widget "
         "keeping its place: " +
         FitCommand(*playerScreen, gameDir);
}
