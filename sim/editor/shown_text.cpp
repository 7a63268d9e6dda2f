#include "sim/editor/shown_text.h"

#include <cstdint>

namespace {

// Bytes 0x80-0xBF of Windows-1251 (0xC0-0xFF are U+0410-U+044F) and 0x80-0x9F of Windows-1252
// (0xA0-0xFF are Latin-1), as Windows reads them; a byte without a letter keeps its number.
constexpr char16_t kWindows1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
constexpr char16_t kWindows1252Controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Letter(uint8_t byte, AnsiCodePage page) {
  if (byte < 0x80) return byte;
  if (page == AnsiCodePage::kWindows1251) {
    return byte >= 0xC0 ? static_cast<char16_t>(0x0410 + (byte - 0xC0))
                        : kWindows1251High[byte - 0x80];
  }
  return byte < 0xA0 ? kWindows1252Controls[byte - 0x80] : byte;
}

bool IsHigh(char c) { return static_cast<uint8_t>(c) >= 0x80; }

}  // namespace

AnsiCodePage GuessAnsiCodePage(std::string_view file) {
  size_t high = 0;
  size_t inWords = 0;  // high bytes in runs of three or more: words of a non-Latin script
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view line = file.substr(start, end - start);
    const bool counted = !IsUtf8(line);
    for (size_t i = 0; counted && i < line.size();) {
      size_t run = 0;
      while (i + run < line.size() && IsHigh(line[i + run])) ++run;
      high += run;
      if (run >= 3) inWords += run;
      i += run > 0 ? run : 1;
    }
    start = end + 1;
  }
  return high > 0 && inWords * 2 >= high ? AnsiCodePage::kWindows1251 : AnsiCodePage::kWindows1252;
}

std::string ShownText(std::string_view bytes, AnsiCodePage page) {
  if (IsUtf8(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) AppendUtf8(text, Letter(static_cast<uint8_t>(c), page));
  return text;
}
