// The lines of SHA256SUMS and of a release's list of bundled textures, as sha256sum writes them.
#include "sim/pack/release_checksums.h"

#include <gtest/gtest.h>

namespace {

// 64 lower-case hex digits, the length of a SHA-256 in hex.
const std::string kA(64, 'a');
// Ends in an upper-case digit, which the reader must turn into lower case.
const std::string kB = std::string(63, '0') + "F";

TEST(ReleaseChecksumsTest, ReadsSha256sumsLinesAndLeavesOutTheRest) {
  // Of six lines only three qualify. The comment, the one-space separator, and a 67-character
  // first field starting "xyz" are all dropped.
  const std::string text = "# every texture\r\n" + kA + "  Velomark.zip\r\n" + kB +
                           " *VelomarkTools.zip\n" + kA + " one space only\n" + "xyz" + kA +
                           "  not hex\n" + kA + "  characters/0.png";
  const std::vector<ChecksumLine> lines = ChecksumLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].name, "Velomark.zip") << "a CR LF line end is not part of the name";
  EXPECT_EQ(lines[1].sha256, std::string(63, '0') + "f") << "binary mode, upper-case digits";
  EXPECT_EQ(lines[1].name, "VelomarkTools.zip");
  EXPECT_EQ(lines[2].name, "characters/0.png") << "a last line without a line end";
}

}  // namespace
