// Text in the single-byte code pages players' files come in, turned into UTF-8: the one home of
// their tables. Names in zip archives made without the UTF-8 flag are in the original PC's code
// page 437; text saved by Windows' Notepad in a Western or Cyrillic system's ANSI code page is in
// Windows-1252 or Windows-1251.
#pragma once

#include <string>
#include <string_view>

enum class CodePage { kDos437, kWindows1251, kWindows1252 };

// Every byte read as the code page's letter, in UTF-8; a byte the code page gives no letter (a
// few of Windows-1251's and Windows-1252's) keeps its number, as Windows reads it.
std::string Utf8FromCodePage(std::string_view bytes, CodePage page);
