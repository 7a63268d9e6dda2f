// Whole files in and out, for the PNG readers and writers and the editor's settings files. Paths
// are UTF-8 (sim/utf8_path.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A name beside path that no other writer picks: path + "." + 16 random hex digits + ".tmp",
// for writing a file whole before it replaces path.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path);

// Reads the whole file. On failure returns false with error saying why, the path named.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Writes the bytes over path in place, so a failure may leave a partial file: for a file only this
// program reads (the editor's private copy of the settings). False with error saying why, the
// path named.
bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// The bytes of a text, for the writers above and below.
inline std::span<const uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Writes the bytes under a temporary name in the same folder and then renames that over path,
// so path holds either its old content or the complete new one, never a partial file; on
// failure the temporary file is removed and error says why, the path named.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error);
