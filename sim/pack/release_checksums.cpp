/*
 * Reads sha256sum-style lines and checks a release zip against the SHA256SUMS file in the same
 * folder. ChecksumLines keeps each line made of 64 hex digits, a space, a space or star, and a
 * name, with the digits folded to lower case. MatchesSumsBeside finds the first line whose name
 * matches the release's file name, ignoring case, and compares it with the hash of the bytes
 * already read.
 */
#include "sim/pack/release_checksums.h"

#include <algorithm>
#include <system_error>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/pack_files.h"
#include "sim/pack/sha256.h"
#include "sim/play/sim_error.h"

namespace fs = std::filesystem;

namespace {

// Far more than the lines of every zip a release publishes.
constexpr uintmax_t kMaxSumsBytes = 64u << 10;

// Accepts only lower case, which holds because the digits are folded before this test.
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::vector<ChecksumLine> ChecksumLines(std::string_view text) {
  std::vector<ChecksumLine> lines;
  while (!text.empty()) {
    // Taking the min turns npos into the rest of the text, so a last line without a newline is
    // still read.
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The name starts at position 66: "<64 digits>  a.zip" and "<64 digits> *a.zip" both give
    // "a.zip". A '#' line or a blank line fails here or at the hex test.
    if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*')) continue;
    std::string sha256 = FoldedName(line.substr(0, 64));
    bool hex = true;
    for (const char c : sha256) hex = hex && IsHexDigit(c);
    if (hex) lines.push_back({std::move(sha256), std::string(line.substr(66))});
  }
  return lines;
}

bool MatchesSumsBeside(const fs::path& release, std::span<const uint8_t> bytes) {
  const fs::path sums = release.parent_path() / PathFromUtf8(kReleaseSumsName);
  std::error_code error;
  // A missing SHA256SUMS, or an error while looking for it, means the release goes unchecked:
  // false, not an error.
  if (!fs::exists(sums, error)) return false;
  const std::string name = Utf8Of(release.filename());
  const std::string said = " beside " + name;
  const uintmax_t size = fs::file_size(sums, error);
  // A failing size query lands here too; a list over 64 KiB is refused before it is read.
  if (error || size > kMaxSumsBytes) {
    throw SimError(std::string(kReleaseSumsName) + said +
                   " is not a list of checksums (it cannot be read, or is far too large)");
  }
  std::vector<uint8_t> text;
  std::string readError;
  if (!ReadWholeFile(Utf8Of(sums), text, readError)) throw SimError(readError);
  const std::vector<ChecksumLine> lines =
      ChecksumLines({reinterpret_cast<const char*>(text.data()), text.size()});
  for (const ChecksumLine& line : lines) {
    // Windows compares names without regard to case.
    if (FoldedName(line.name) != FoldedName(name)) continue;
    // The hash is computed at most once, for the first line that names the file; any later line
    // with the same name is never looked at.
    const std::string actual = Sha256Hex(bytes);
    if (line.sha256 != actual) {
      throw SimError(name + " is not the file " + std::string(kReleaseSumsName) +
                     " beside it names: its SHA-256 is " + actual + ", " +
                     std::string(kReleaseSumsName) + " says " + line.sha256 +
                     "; the download is damaged or not the one published");
    }
    return true;
  }
  // Unlike a missing SHA256SUMS, one that holds lines but none for this name throws.
  throw SimError(std::string(kReleaseSumsName) + said + " has no line for " + name +
                 ", so it cannot be checked: download the zip and " +
                 std::string(kReleaseSumsName) + " again, together, and keep the zip's name");
}
