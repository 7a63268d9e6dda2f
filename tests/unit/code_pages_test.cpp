// The code pages players' text comes in, each byte read as its own code page's letter: the three
// tables share one decoder, so a byte read through another page's table shows here.
#include "sim/base/code_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodePageCase {
  const char* name;
  CodePage page;
  std::string bytes;
  std::string utf8;
};

class CodePagesTest : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePagesTest, ReadsEachByteAsItsCodePagesLetter) {
  const CodePageCase& c = GetParam();
  EXPECT_EQ(Utf8FromCodePage(c.bytes, c.page), c.utf8) << c.name;
}

// The letters as the code pages' published tables give them, in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Letters, CodePagesTest,
    testing::Values(
        CodePageCase{"ASCII in every page", CodePage::kDos437, "Hud 1.ini", "Hud 1.ini"},
        CodePageCase{"437's first and last", CodePage::kDos437, "\x80\xFF", "\u00C7\u00A0"},
        CodePageCase{"437's box drawing", CodePage::kDos437, "\xC9\xCD\xBB", "\u2554\u2550\u2557"},
        CodePageCase{"1251's Cyrillic", CodePage::kWindows1251, "\xC0\xFF\xE8",
                     "\u0410\u044F\u0438"},
        CodePageCase{"1251's low half", CodePage::kWindows1251, "\x80\xA8\xB8",
                     "\u0402\u0401\u0451"},
        CodePageCase{"1251's byte without a letter", CodePage::kWindows1251, "\x98", "\u0098"},
        CodePageCase{"1252's euro and quotes", CodePage::kWindows1252, "\x80\x93\x94",
                     "\u20AC\u201C\u201D"},
        CodePageCase{"1252's Latin-1 half", CodePage::kWindows1252, "\xE9\xFF", "\u00E9\u00FF"},
        CodePageCase{"1252's byte without a letter", CodePage::kWindows1252, "\x81", "\u0081"}));

}  // namespace
