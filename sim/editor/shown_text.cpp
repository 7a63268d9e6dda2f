/*
 * Turns settings bytes into the UTF-8 the page shows. UTF-8 passes through; other bytes are read
 * in a code page that GuessAnsiCodePage picks once per file.
 */
#include "sim/editor/shown_text.h"

#include <cstdint>

#include "sim/base/utf8_text.h"

namespace {

bool IsHigh(char c) { return static_cast<uint8_t>(c) >= 0x80; }

}  // namespace

CodePage GuessAnsiCodePage(std::string_view file) {
  size_t high = 0;
  size_t inWords = 0;  // high bytes in runs of three or more: words of a non-Latin script
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view line = file.substr(start, end - start);
    // Lines that are already UTF-8 are left out of the count.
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
  // With 10 high bytes, 6 of them in runs of three or more gives 12 ≥ 10, so Windows-1251; 2 in
  // runs gives Windows-1252. A tie goes to 1251, and no high bytes gives 1252.
  return high > 0 && inWords * 2 >= high ? CodePage::kWindows1251 : CodePage::kWindows1252;
}

std::string ShownText(std::string_view bytes, CodePage page) {
  if (IsUtf8(bytes)) return std::string(bytes);
  return Utf8FromCodePage(bytes, page);
}
