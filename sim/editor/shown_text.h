// The settings file's bytes as the editor's page shows them. Players' files are often not UTF-8:
// Windows' Notepad long saved text in the ANSI code page, so comments come in Windows-1251
// (Cyrillic), Windows-1252 (Western) and the like, and a value may hold a stray byte. The file
// stays bytes throughout the editor; only what the page shows is turned into UTF-8:
//   - text that is UTF-8 is shown as it is;
//   - other text is read in the file's ANSI code page, guessed once per file between
//     Windows-1251 and Windows-1252: Cyrillic words are runs of bytes above 0x7F, while Western
//     text has its accented letters one by one between ASCII ones.
// A value the page sends back as shown counts as unchanged, so its bytes are saved as they were.
#pragma once

#include <string>
#include <string_view>

#include "sim/base/code_pages.h"

// The ANSI code page, Windows-1251 or Windows-1252, of the file's bytes that are not UTF-8
// (Windows-1252 when there are none).
CodePage GuessAnsiCodePage(std::string_view file);

// The bytes as UTF-8: as they are when they are UTF-8, otherwise read in the code page.
std::string ShownText(std::string_view bytes, CodePage page);
