// Letter case as the settings file and its numbers know it: ASCII only, whatever the locale.
#pragma once

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
