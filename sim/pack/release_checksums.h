// Lists of SHA-256 checksums in sha256sum's format ("<64 hex digits>  <name>", "*" before the
// name for binary mode, '#' lines left out): the SHA256SUMS published beside the release's zips,
// and the release's list of every texture it or an earlier release bundled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ChecksumLine {
  std::string sha256;  // lower case
  std::string name;
};

// The well-formed lines, in order; others are left out, as sha256sum -c leaves them.
std::vector<ChecksumLine> ChecksumLines(std::string_view text);

inline constexpr std::string_view kReleaseSumsName = "SHA256SUMS";

// Checks the release's bytes against SHA256SUMS beside the file, when that is there: false when
// it is not. Throws SimError, naming the file, when the checksums differ, when SHA256SUMS has no
// line for the file's name or cannot be read.
bool MatchesSumsBeside(const std::filesystem::path& release, std::span<const uint8_t> bytes);
