// Paths as UTF-8 text. The simulator keeps every text in UTF-8, paths included; on Windows a path
// made from a plain std::string, or shown with path::string(), goes through the system's code
// page and loses every letter outside it (a Cyrillic user name under a Western code page). So
// paths are made from text and turned into text only through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Throws std::system_error for a Windows path that is not valid UTF-16 (a lone surrogate).
inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
