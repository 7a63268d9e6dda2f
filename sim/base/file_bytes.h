// Whole files in and out, for the PNG readers and writers and the editor's settings files. Paths
// are UTF-8 (sim/base/utf8_path.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// TemporaryPathBeside, for writing a file whole before it replaces one.
#include "sim/base/private_temp.h"

// Reads the whole file. On failure returns false with error saying why, the path named.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// The bytes of a text, for the writer below.
inline std::span<const uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Writes the bytes under a temporary name in the same folder, created where nothing stood (a link
// planted under that name is never followed), and then renames that over path,
// so path holds either its old content or the complete new one, never a partial file; on
// failure the temporary file is removed and error says why, the path named.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error);
