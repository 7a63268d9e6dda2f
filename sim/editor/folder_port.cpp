/*
 * Hashes the folder text into ports 20000 to 31999: one folder, one port.
 */
#include "sim/editor/folder_port.h"

#include "sim/base/checksum.h"

uint16_t FolderPort(std::string_view folder) {
  constexpr uint16_t kFirst = 20000;
  constexpr uint16_t kCount = 12000;
  return static_cast<uint16_t>(kFirst + Checksum(folder) % kCount);
}
