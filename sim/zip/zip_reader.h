// Reading a zip archive that came from anybody, held whole in memory: the central directory is
// the list of entries, each entry's local header must agree with it, and nothing the archive says
// about sizes is believed before it is checked (an entry is unpacked with a hard limit on its
// output). What this reader does not handle is refused with the reason, never guessed at:
// zip64, archives spanning several files, bytes before or after the archive, entries that
// overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name;        // UTF-8: as stored when flagged UTF-8 or given in a Unicode path field,
                           // else read as code page 437, as the format says
  std::string rawName;     // the name's bytes as stored
  bool directory = false;  // the name ends in '/'
  bool encrypted = false;
  uint16_t method = 0;  // 0 stored, 8 deflate; anything else is refused when unpacked
  uint32_t crc = 0;
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  // The file's Unix mode, for entries made on a Unix-like system (links and devices show there).
  std::optional<uint32_t> unixMode;
  size_t dataOffset = 0;  // where the packed bytes start, after the local header
};

struct ZipDirectory {
  std::vector<ZipEntry> entries;  // in the central directory's order
  std::string comment;            // the archive's comment, as stored
};

// Reads the central directory and checks each local header against it. At most maxEntries
// entries are accepted: more is refused before any of them is read. False with error saying
// why, for a player.
bool ReadZipDirectory(std::span<const uint8_t> zip, size_t maxEntries, ZipDirectory& directory,
                      std::string& error);

// Unpacks one entry of the archive its directory was read from, producing at most limit bytes:
// an entry whose header claims more, or whose data unpacks to more than its header claims, is
// refused without unpacking further. Checks the CRC. False with error saying why (without the
// entry's name: the caller names it).
bool UnpackZipEntry(std::span<const uint8_t> zip, const ZipEntry& entry, size_t limit,
                    std::vector<uint8_t>& bytes, std::string& error);
