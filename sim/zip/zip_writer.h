// Writing a zip archive the same way every time: the same files give the same bytes (entries
// sorted by name, one fixed time, fixed attributes), so that two exports of one HUD can be
// compared by their bytes. Every reader of zips reads it: deflated where that is smaller, stored
// otherwise, UTF-8 names flagged as such, no data descriptors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipFileToWrite {
  std::string name;  // UTF-8, '/' between folders
  std::vector<uint8_t> bytes;
  uint32_t unixMode = 0100644;  // a regular file's; what the entry says it is on Unix-like systems
};

// The archive's bytes, its entries in the byte order of their names.
std::vector<uint8_t> WriteZip(std::vector<ZipFileToWrite> files);
