// Whole files in and out, for the PNG readers and writers. Paths are UTF-8 (sim/utf8_path.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads the whole file. On failure returns false with error saying why, the path named.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Writes the bytes under a temporary name in the same folder and then renames that over path,
// so path holds either its old content or the complete new one, never a partial file; on
// failure the temporary file is removed and error says why, the path named.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error);
