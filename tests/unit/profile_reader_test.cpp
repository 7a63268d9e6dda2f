// The module's own profile (INI) reader: lookups in small files, found through a relative path
// with backslashes as the module passes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows_api.h"
#include "sim/base/private_temp.h"

namespace {

#if !defined(_WIN32)

// Each test runs in a folder of its own under the process folder, made the current folder, so the
// relative path "sub\file.ini" names the file that WriteFile writes.
class ProfileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current folder is saved before it changes and restored in TearDown, so later tests start
    // where the suite began.
    previousFolder_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string error;
    const std::filesystem::path temporary = ProcessFolder(error);
    ASSERT_FALSE(temporary.empty()) << error;
    // For a parameterized test the suite and test names contain '/', which makes nested folders
    // here; create_directories below builds every level.
    folder_ = temporary / ("profile-" + std::string(info->test_suite_name()) + "-" + info->name());
    // Clears anything left under the same name by an earlier run before the folder is made again.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "sub");
    std::filesystem::current_path(folder_);
  }

  void TearDown() override {
    // Leaves the folder before removing it, so the process is not left in a deleted current
    // folder.
    std::filesystem::current_path(previousFolder_);
    std::filesystem::remove_all(folder_);
  }

  static void WriteFile(const std::string& contents) {
    // Binary mode writes line ends such as "\r\n" exactly as given.
    std::ofstream(std::filesystem::path("sub") / "file.ini", std::ios::binary) << contents;
  }

  // The value of section and key in "sub\file.ini", read into a buffer of the given size.
  static std::string Read(const char* section, const char* key, const char* defaultValue = nullptr,
                          DWORD size = 256, const char* path = "sub\\file.ini") {
    // The buffer is filled with '#' so any byte the reader did not write stays visible. c_str
    // stops at the first NUL, so value holds exactly what the reader terminated.
    std::string buffer(size, '#');
    const DWORD length =
        GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), size, path);
    const std::string value(buffer.c_str());
    // The returned length leaves out the terminating NUL.
    EXPECT_EQ(length, value.size()) << "the result counts the characters copied";
    return value;
  }

 private:
  std::filesystem::path previousFolder_;
  std::filesystem::path folder_;
};

TEST_F(ProfileReaderTest, SectionAndKeyNamesIgnoreCase) {
  WriteFile("[Money]\nfX=12\n[RADAR]\nFy=7\n");
  EXPECT_EQ(Read("Money", "fX"), "12");
  EXPECT_EQ(Read("money", "FX"), "12");
  EXPECT_EQ(Read("MONEY", "fx"), "12");
  EXPECT_EQ(Read("Radar", "fY"), "7");
}

TEST_F(ProfileReaderTest, BlanksAroundNamesAndValuesAreIgnored) {
  // Blanks are cut from both ends of names and values but kept inside, so "12 5" survives; a value
  // of only a tab reads as empty.
  WriteFile("  \t[Money]\t \n \t fX \t= \t 12 5 \t \n\tfY=\t\n");
  EXPECT_EQ(Read("Money", "fX"), "12 5");
  EXPECT_EQ(Read("Money", "fY"), "");
}

struct QuoteCase {
  const char* line;
  const char* value;
};

class ProfileReaderQuoteTest : public ProfileReaderTest,
                               public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(ProfileReaderQuoteTest, OnePairOfSurroundingQuotesIsRemoved) {
  WriteFile(std::string("[Money]\n") + GetParam().line + "\n");
  EXPECT_EQ(Read("Money", "fX"), GetParam().value) << GetParam().line;
}

// Quotes are removed only as one matching pair at both ends of the already trimmed value. Inner
// blanks in "  12 " stay, doubled quotes lose only the outer pair, and mismatched, unclosed or
// inner quotes stay as written.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileReaderQuoteTest,
    ::testing::Values(QuoteCase{"fX=\"12\"", "12"}, QuoteCase{"fX='12'", "12"},
                      QuoteCase{"fX= \"  12 \" ", "  12 "}, QuoteCase{"fX=\"\"12\"\"", "\"12\""},
                      QuoteCase{"fX=\"12'", "\"12'"}, QuoteCase{"fX=\"12", "\"12"},
                      QuoteCase{"fX=1\"2\"", "1\"2\""}, QuoteCase{"fX=\"\"", ""}));

// Windows has no comment lines: a line starting with ';' is a key whose name starts with ';'.
TEST_F(ProfileReaderTest, SemicolonLinesAreKeysWithOddNames) {
  // Leading blanks are trimmed before the name is taken, so "  ; fX=2" defines the key "; fX".
  WriteFile("[Money]\n;fX=1\n  ; fX=2\nfX=3\n");
  EXPECT_EQ(Read("Money", "fX"), "3");
  EXPECT_EQ(Read("Money", ";fX"), "1");
  EXPECT_EQ(Read("Money", "; fX"), "2");
}

TEST_F(ProfileReaderTest, FirstKeyOfANameWins) {
  // "FX" matches "fX" when case is ignored, so the second line is a duplicate and loses to the
  // first.
  WriteFile("[Money]\nfX=1\nFX=2\nfX=3\n");
  EXPECT_EQ(Read("Money", "fX"), "1");
}

TEST_F(ProfileReaderTest, KeysAreLookedUpOnlyInTheirSection) {
  // "fX=0" comes before any section header and so belongs to no section.
  WriteFile("fX=0\n[Radar]\nfX=1\n[Money]\nfY=2\n[Ammo]\nfX=3\n");
  EXPECT_EQ(Read("Money", "fX"), "");
  EXPECT_EQ(Read("Radar", "fX"), "1");
  EXPECT_EQ(Read("Ammo", "fX"), "3");
}

TEST_F(ProfileReaderTest, WhatIsMissingReadsAsEmptyOrTheDefault) {
  WriteFile("[Money]\nfX=12\n");
  EXPECT_EQ(Read("Money", "fY"), "");
  EXPECT_EQ(Read("Ammo", "fX"), "");
  // A missing file, or a missing folder in the path, reads as empty, the same as a missing key.
  EXPECT_EQ(Read("Money", "fX", nullptr, 256, "sub\\other.ini"), "");
  EXPECT_EQ(Read("Money", "fX", nullptr, 256, "none\\file.ini"), "");

  EXPECT_EQ(Read("Money", "fY", "7.5"), "7.5");
  EXPECT_EQ(Read("Ammo", "fX", "7.5"), "7.5");
  EXPECT_EQ(Read("Money", "fX", "7.5", 256, "sub\\other.ini"), "7.5");
  // A key that is there is not replaced by the default.
  EXPECT_EQ(Read("Money", "fX", "7.5"), "12");
}

TEST_F(ProfileReaderTest, ValueIsCutToFitTheBuffer) {
  // Worked sizes: a 300-character value read into 256 bytes keeps 255 characters plus the NUL. A
  // size of 4 keeps 3 characters, a size of 1 keeps none, and a default is cut the same way.
  const std::string longValue = std::string(200, 'a') + std::string(100, 'b');
  WriteFile("[Money]\nfX=" + longValue + "\nfY=abcdef\n");
  EXPECT_EQ(Read("Money", "fX"), longValue.substr(0, 255));
  EXPECT_EQ(Read("Money", "fY", nullptr, 4), "abc");
  EXPECT_EQ(Read("Money", "fY", nullptr, 1), "");
  EXPECT_EQ(Read("Money", "fZ", "default", 4), "def");
}

TEST_F(ProfileReaderTest, WindowsLineEndsAreNotPartOfTheValue) {
  // Each "\r" is dropped along with its line end, including the one after the blank in "fY = 7 ".
  WriteFile("[Money]\r\nfX=12\r\nfY = 7 \r\n[Ammo]\r\nfX=3\r\n");
  EXPECT_EQ(Read("Money", "fX"), "12");
  EXPECT_EQ(Read("Money", "fY"), "7");
  EXPECT_EQ(Read("Ammo", "fX"), "3");
}

TEST_F(ProfileReaderTest, ByteOrderMarkBeforeTheFirstSectionIsIgnored) {
  // The UTF-8 byte order mark must not become part of the first section header.
  WriteFile("\xEF\xBB\xBF[Money]\nfX=12\n");
  EXPECT_EQ(Read("Money", "fX"), "12");
}

TEST_F(ProfileReaderTest, LastLineWithoutLineEndIsRead) {
  WriteFile("[Money]\nfX=12");
  EXPECT_EQ(Read("Money", "fX"), "12");
}

TEST_F(ProfileReaderTest, KeyWithoutEqualsSignReadsAsEmptyAndLeavesTheRestReadable) {
  // "bFlag" with no '=' reads as an empty value and does not stop later keys from being found.
  WriteFile("[Money]\nbFlag\nfX=12\n");
  EXPECT_EQ(Read("Money", "bFlag"), "");
  EXPECT_EQ(Read("Money", "fX"), "12");
}

#endif  // !_WIN32

}  // namespace
