// Names in zip archives made without the UTF-8 flag are in the original PC's code page 437.
#pragma once

#include <string>
#include <string_view>

// The same text in UTF-8.
std::string Utf8FromCp437(std::string_view text);
