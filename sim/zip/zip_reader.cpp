/*
 * Checks a zip archive held whole in memory against itself before anything is unpacked, then
 * unpacks one entry at a time under a size cap. ReadZipDirectory finds the end record, walks the
 * central directory one record at a time, checks each record's local header and data descriptor
 * against it, and last refuses entries whose byte spans overlap. UnpackZipEntry later relies on
 * the dataOffset, sizes and CRC that this walk stored in each ZipEntry. Every failure goes through
 * Fail, which fills the shared error string, so each step stops at the first problem. Most bounds
 * checks subtract from a known bound rather than add offsets, so a huge field cannot wrap past
 * them.
 */
#include "sim/zip/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>

#include "sim/base/code_pages.h"
#include "sim/base/utf8_text.h"
#include "sim/zip/zip_format.h"

// Sections: the end record · the central directory's entries and their extra fields · the local
// headers, data descriptors and overlaps · unpacking.

namespace {

using namespace zip_format;
using Bytes = std::span<const uint8_t>;

// Sets error and returns false, so a caller can fail and return in one statement.
bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// Subtracting instead of adding at + count keeps a huge count from wrapping: with size 10, at 8
// and count 3, 3 > 2 gives false.
bool Has(Bytes bytes, size_t at, size_t count) {
  return at <= bytes.size() && count <= bytes.size() - at;
}

// A view into bytes with no copy: the caller must have checked the range, and the view lives only
// as long as the span's memory.
std::string_view TextAt(Bytes bytes, size_t at, size_t count) {
  return {reinterpret_cast<const char*>(bytes.data() + at), count};
}

// ---- The end record

struct EndRecord {
  // Where the end record's signature starts in the archive.
  size_t at = 0;
  size_t entryCount = 0;
  size_t directorySize = 0;
  size_t directoryOffset = 0;
  std::string comment;
};

// The end record is the archive's last record, followed only by its comment: it is searched
// backwards over the longest comment there can be, and taken only where its comment ends the
// file exactly.
bool FindEndRecord(Bytes zip, EndRecord& end, std::string& error) {
  // The first piece of a split archive starts with a marker, so this is refused before any search.
  if (zip.size() >= 4 && (U32(zip, 0) == kSpannedMarker || U32(zip, 0) == kSpannedMarkerOld)) {
    return Fail(error, "is one part of an archive split over several files");
  }
  if (zip.size() < kEndOfDirectorySize) return Fail(error, "is not a zip archive (too short)");
  const size_t last = zip.size() - kEndOfDirectorySize;
  // The search runs from the latest place the record can start back over at most kMaxCommentSize
  // bytes, or down to 0 for a small file.
  const size_t lowest = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
  bool sawSignature = false;
  // Counts down from last to lowest inclusive; the test comes before the decrement, so the
  // unsigned index does not wrap when lowest is 0.
  for (size_t at = last + 1; at-- > lowest;) {
    if (U32(zip, at) != kEndOfDirectory) continue;
    sawSignature = true;
    const size_t commentSize = U16(zip, at + 20);
    // A signature that lies inside data or a comment is skipped unless its comment length lands
    // exactly on the file's end.
    if (at + kEndOfDirectorySize + commentSize != zip.size()) continue;
    end.at = at;
    end.comment = std::string(TextAt(zip, at + kEndOfDirectorySize, commentSize));
    return true;
  }
  // A signature was seen but no comment ended the file, so bytes follow the archive.
  if (sawSignature) return Fail(error, "has bytes after the end of the archive");
  // No signature at all, yet the file starts like an archive: its end was cut off or is buried
  // under appended bytes.
  if (zip.size() >= 4 && U32(zip, 0) == kLocalHeader) {
    return Fail(error, "is cut short, or has bytes after its end: the archive's end is missing");
  }
  return Fail(error, "is not a zip archive");
}

// After FindEndRecord, fills the entry count and the directory's place, refusing zip64, split
// archives, too many entries and a directory that does not end right at the end record.
bool ReadEndRecord(Bytes zip, size_t maxEntries, EndRecord& end, std::string& error) {
  if (!FindEndRecord(zip, end, error)) return false;
  const size_t at = end.at;
  // A zip64 locator sits directly before the end record, so its signature is looked for there.
  if (at >= kZip64EndLocatorSize && U32(zip, at - kZip64EndLocatorSize) == kZip64EndLocator) {
    return Fail(error, "is a zip64 archive, which is not read (packs are far smaller)");
  }
  const uint16_t disk = U16(zip, at + 4);
  const uint16_t directoryDisk = U16(zip, at + 6);
  const uint16_t entriesHere = U16(zip, at + 8);
  const uint16_t entryCount = U16(zip, at + 10);
  const uint32_t directorySize = U32(zip, at + 12);
  const uint32_t directoryOffset = U32(zip, at + 16);
  // All-ones values mean the real value is kept in zip64 records.
  if (entryCount == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
    return Fail(error, "is a zip64 archive, which is not read (packs are far smaller)");
  }
  // A single-file archive has disk numbers 0 and counts every entry on this disk.
  if (disk != 0 || directoryDisk != 0 || entriesHere != entryCount) {
    return Fail(error, "is one part of an archive split over several files");
  }
  // Checked before any record is read, so a huge count costs nothing.
  if (entryCount > maxEntries) {
    return Fail(error, "holds " + std::to_string(entryCount) + " entries, more than the " +
                           std::to_string(maxEntries) + " allowed");
  }
  // Two tests without adding: with the end at 1000, offset 900 and size 200, 200 > 100 refuses it.
  if (directoryOffset > at || directorySize > at - directoryOffset) {
    return Fail(error, "is damaged or cut short: its directory lies outside the file");
  }
  // The directory must end exactly where the end record starts: 900 + 100 == 1000 passes.
  if (directoryOffset + directorySize != at) {
    return Fail(error, "is damaged: there are bytes between its directory and its end");
  }
  end.entryCount = entryCount;
  end.directorySize = directorySize;
  end.directoryOffset = directoryOffset;
  return true;
}

// ---- The central directory's entries and their extra fields

struct ExtraFields {
  // Set when any zip64 field is seen; callers then refuse the entry.
  bool zip64 = false;
  std::optional<std::string> unicodePath;  // when it is for the name as stored
};

// Walks (id, size, data) records: unknown ids are skipped, a tail shorter than 4 bytes is ignored,
// and a field that runs past the end fails.
bool ReadExtraFields(Bytes extra, std::string_view rawName, ExtraFields& fields,
                     std::string& error) {
  size_t at = 0;
  // at never passes extra.size(): it grows by 4 only when 4 bytes remain and by size only after
  // the check below.
  while (extra.size() - at >= 4) {
    const uint16_t id = U16(extra, at);
    const uint16_t size = U16(extra, at + 2);
    at += 4;
    if (size > extra.size() - at) return Fail(error, "has an entry with a damaged extra field");
    const Bytes field = extra.subspan(at, size);
    if (id == kExtraZip64) fields.zip64 = true;
    // Info-ZIP's Unicode path: version 1, the CRC of the stored name it stands for, the name.
    if (id == kExtraUnicodePath && size >= 5 && field[0] == 1) {
      const auto* stored = reinterpret_cast<const Bytef*>(rawName.data());
      const uint32_t storedCrc =
          static_cast<uint32_t>(crc32(0, stored, static_cast<uInt>(rawName.size())));
      const std::string_view name = TextAt(field, 5, size - 5);
      // The path is taken only when its CRC matches the stored name and it is valid UTF-8;
      // otherwise the later naming rules decide.
      if (U32(field, 1) == storedCrc && IsUtf8(name)) fields.unicodePath = std::string(name);
    }
    at += size;
  }
  return true;
}

// The entry plus what is needed only while checking: the flags and where the local header starts.
struct CentralRecord {
  ZipEntry entry;
  uint16_t flags = 0;
  size_t localOffset = 0;
};

// Reads the record at `at` and moves `at` past it, so calls in a row walk the directory.
bool ReadCentralRecord(Bytes zip, size_t& at, size_t directoryEnd, CentralRecord& record,
                       std::string& error) {
  // The fixed part must lie inside both the file and the directory; running out here means the end
  // record counted too many.
  if (!Has(zip, at, kCentralHeaderSize) || at + kCentralHeaderSize > directoryEnd ||
      U32(zip, at) != kCentralHeader) {
    return Fail(error, "is damaged: its directory holds fewer entries than its end counts");
  }
  ZipEntry& entry = record.entry;
  const uint16_t madeBy = U16(zip, at + 4);
  record.flags = U16(zip, at + 8);
  entry.method = U16(zip, at + 10);
  entry.crc = U32(zip, at + 16);
  entry.packedSize = U32(zip, at + 20);
  entry.unpackedSize = U32(zip, at + 24);
  const size_t nameSize = U16(zip, at + 28);
  const size_t extraSize = U16(zip, at + 30);
  const size_t commentSize = U16(zip, at + 32);
  const uint16_t startDisk = U16(zip, at + 34);
  const uint32_t external = U32(zip, at + 38);
  record.localOffset = U32(zip, at + 42);
  const size_t variable = nameSize + extraSize + commentSize;
  // The previous check ensures the right side cannot wrap; three 16-bit sizes cannot overflow
  // their sum.
  if (variable > directoryEnd - at - kCentralHeaderSize) {
    return Fail(error, "is damaged: an entry of its directory runs past the directory's end");
  }
  entry.rawName = std::string(TextAt(zip, at + kCentralHeaderSize, nameSize));
  ExtraFields extra;
  if (!ReadExtraFields(zip.subspan(at + kCentralHeaderSize + nameSize, extraSize), entry.rawName,
                       extra, error)) {
    return false;
  }
  // `at` moves on before the checks below; on any failure the caller stops anyway.
  at += kCentralHeaderSize + variable;

  if (extra.zip64 || entry.packedSize == 0xFFFFFFFF || entry.unpackedSize == 0xFFFFFFFF ||
      record.localOffset == 0xFFFFFFFF) {
    return Fail(error, "is a zip64 archive, which is not read (packs are far smaller)");
  }
  if (startDisk != 0) return Fail(error, "is one part of an archive split over several files");
  // The high byte of "version made by" names the maker's system.
  const auto system = static_cast<uint8_t>(madeBy >> 8);
  const bool unixLike = system == kSystemUnix || system == kSystemMacOsX;
  // The name is chosen in this order: the UTF-8 flag, a matching Unicode path, UTF-8 bytes from a
  // Unix-like maker, and code page 437 for all else.
  if ((record.flags & kFlagUtf8) != 0) {
    if (!IsUtf8(entry.rawName)) {
      // The name is not valid UTF-8, so the message shows it through code page 437.
      return Fail(error, "is damaged: an entry's name is marked UTF-8 but is not (" +
                             Utf8FromCodePage(entry.rawName, CodePage::kDos437) + ")");
    }
    entry.name = entry.rawName;
  } else if (extra.unicodePath) {
    entry.name = *extra.unicodePath;
  } else if (unixLike && IsUtf8(entry.rawName)) {
    // Makers on Unix-like systems (Info-ZIP zip, bsdtar) store the system's names, UTF-8 now,
    // without the flag; code page 437 names are a DOS and Windows matter.
    entry.name = entry.rawName;
  } else {
    entry.name = Utf8FromCodePage(entry.rawName, CodePage::kDos437);
  }
  // An empty name is never a directory.
  entry.directory = !entry.name.empty() && entry.name.back() == '/';
  // Any of these flags, or the AES method, makes UnpackZipEntry refuse the entry.
  entry.encrypted =
      (record.flags & (kFlagEncrypted | kFlagStrongEncryption | kFlagMaskedDirectory)) != 0 ||
      entry.method == kMethodAes;
  // Unix-like makers keep the mode in the high 16 bits of the external attributes; zero there
  // leaves unixMode empty.
  if (unixLike && (external >> 16) != 0) {
    entry.unixMode = external >> 16;
  }
  return true;
}

// ---- The local headers, data descriptors and overlaps

// The local header must tell the same entry as the directory: a reader that goes by the local
// headers (a streaming one) must not find another file there. Returns where the entry's bytes,
// descriptor included, end.
bool CheckLocalHeader(Bytes zip, size_t directoryOffset, CentralRecord& record, size_t& end,
                      std::string& error) {
  ZipEntry& entry = record.entry;
  const std::string named = " (" + entry.name + ")";
  const size_t at = record.localOffset;
  // The first test keeps the subtraction from wrapping; the fixed header must fit before the
  // directory.
  if (at > directoryOffset || directoryOffset - at < kLocalHeaderSize ||
      U32(zip, at) != kLocalHeader) {
    return Fail(error, "is damaged: an entry's local header is missing" + named);
  }
  const uint16_t flags = U16(zip, at + 6);
  const uint16_t method = U16(zip, at + 8);
  const size_t nameSize = U16(zip, at + 26);
  const size_t extraSize = U16(zip, at + 28);
  // The name and extra field must also fit before the directory.
  if (nameSize + extraSize > directoryOffset - at - kLocalHeaderSize) {
    return Fail(error, "is damaged: an entry's local header runs into the directory" + named);
  }
  const std::string_view name = TextAt(zip, at + kLocalHeaderSize, nameSize);
  ExtraFields extra;
  if (!ReadExtraFields(zip.subspan(at + kLocalHeaderSize + nameSize, extraSize), name, extra,
                       error)) {
    return false;
  }
  if (extra.zip64)
    return Fail(error, "is a zip64 archive, which is not read (packs are far smaller)");
  // The name byte for byte, the method and the encryption bit must match; other flag bits may
  // differ.
  if (name != entry.rawName || method != entry.method ||
      (flags & kFlagEncrypted) != (record.flags & kFlagEncrypted)) {
    return Fail(error, "is damaged: an entry's local header disagrees with the directory" + named);
  }
  // With a data descriptor the local header's CRC and sizes may be left empty, so the descriptor
  // is checked against the directory instead.
  const bool descriptor = (record.flags & kFlagDataDescriptor) != 0;
  if (!descriptor && (U32(zip, at + 14) != entry.crc || U32(zip, at + 18) != entry.packedSize ||
                      U32(zip, at + 22) != entry.unpackedSize)) {
    return Fail(error, "is damaged: an entry's local header disagrees with the directory" + named);
  }
  // Stored in the entry for UnpackZipEntry.
  entry.dataOffset = at + kLocalHeaderSize + nameSize + extraSize;
  if (entry.packedSize > directoryOffset - entry.dataOffset) {
    return Fail(error, "is damaged or cut short: an entry's data runs into the directory" + named);
  }
  end = entry.dataOffset + entry.packedSize;
  if (!descriptor) return true;
  // The descriptor after the data, with or without its signature.
  const size_t room = directoryOffset - end;
  // room >= 4 keeps the read inside the bytes before the directory; the signature is optional.
  const bool signature = room >= 4 && U32(zip, end) == kDataDescriptor;
  const size_t fields = signature ? end + 4 : end;
  // The descriptor holds three 32-bit words: CRC, packed size, unpacked size.
  if (directoryOffset - fields < 12 || U32(zip, fields) != entry.crc ||
      U32(zip, fields + 4) != entry.packedSize || U32(zip, fields + 8) != entry.unpackedSize) {
    return Fail(error,
                "is damaged: an entry's data descriptor disagrees with the directory" + named);
  }
  // The span then covers the descriptor too, so the overlap check sees it.
  end = fields + 12;
  return true;
}

// Entries that share bytes are how the smallest archives unpack to the most: refused.
bool CheckNoOverlap(std::vector<std::pair<size_t, size_t>> spans, std::string& error) {
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first < spans[i - 1].second) {
      return Fail(error, "is damaged or built to mislead: two of its entries share bytes");
    }
  }
  return true;
}

// ---- Unpacking

bool Inflate(Bytes packed, std::vector<uint8_t>& bytes, std::string& error) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return Fail(error, "cannot be unpacked (zlib)");
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = bytes.data();
  stream.avail_out = static_cast<uInt>(bytes.size());
  // One byte past the header's size, to learn that the data goes on without unpacking it.
  uint8_t spare = 0;
  bool intoSpare = false;
  std::string reason;
  for (;;) {
    // Once the real output is full, one spare byte is offered; for an empty entry this already
    // happens on the first pass.
    if (stream.avail_out == 0 && !intoSpare) {
      stream.next_out = &spare;
      stream.avail_out = 1;
      intoSpare = true;
    }
    const int result = inflate(&stream, Z_NO_FLUSH);
    // Anything written into the spare byte means the data is longer than claimed, and unpacking
    // stops there.
    if (intoSpare && stream.avail_out == 0) {
      reason = "unpacks to more than its header says";
    } else if (result == Z_STREAM_END) {
      // The stream ended: short output or leftover input is refused.
      if (stream.total_out < bytes.size())
        reason = "unpacks to less than its header says";
      else if (stream.avail_in != 0)
        reason = "is damaged: there are bytes after its packed data";
    } else if (result == Z_OK) {
      continue;
    } else if (result == Z_BUF_ERROR && stream.avail_in == 0) {
      reason = "is cut short";
    } else {
      reason = "is damaged: its packed data cannot be unpacked";
    }
    break;
  }
  // Runs on every path after a successful init.
  inflateEnd(&stream);
  return reason.empty() || Fail(error, reason);
}

}  // namespace

// Resets directory first; on failure it may hold the entries read so far.
bool ReadZipDirectory(Bytes zip, size_t maxEntries, ZipDirectory& directory, std::string& error) {
  directory = {};
  EndRecord end;
  if (!ReadEndRecord(zip, maxEntries, end, error)) return false;
  const size_t directoryEnd = end.directoryOffset + end.directorySize;
  std::vector<std::pair<size_t, size_t>> spans;
  size_t at = end.directoryOffset;
  // Reads exactly the counted records; the check after the loop catches leftover directory bytes.
  for (size_t i = 0; i < end.entryCount; ++i) {
    CentralRecord record;
    size_t entryEnd = 0;
    if (!ReadCentralRecord(zip, at, directoryEnd, record, error) ||
        !CheckLocalHeader(zip, end.directoryOffset, record, entryEnd, error)) {
      return false;
    }
    // From the local header's start to the end of the data and descriptor.
    spans.emplace_back(record.localOffset, entryEnd);
    directory.entries.push_back(std::move(record.entry));
  }
  if (at != directoryEnd) {
    return Fail(error, "is damaged: its directory holds more than its end counts");
  }
  // Needs every span, so it runs after the walk.
  if (!CheckNoOverlap(std::move(spans), error)) return false;
  directory.comment = std::move(end.comment);
  return true;
}

// Checks encryption, method and limit before touching the data, and leaves bytes empty on every
// failure.
bool UnpackZipEntry(Bytes zip, const ZipEntry& entry, size_t limit, std::vector<uint8_t>& bytes,
                    std::string& error) {
  bytes.clear();
  if (entry.encrypted) return Fail(error, "is encrypted");
  if (entry.method != kMethodStored && entry.method != kMethodDeflate) {
    return Fail(error, "is packed with method " + std::to_string(entry.method) +
                           "; only stored and deflated entries are read");
  }
  // The header's size is checked against the limit here; Inflate then keeps the output from going
  // past that size.
  if (entry.unpackedSize > limit) {
    return Fail(error, "unpacks to " + std::to_string(entry.unpackedSize) +
                           " bytes, more than the " + std::to_string(limit) + " allowed");
  }
  // Checked again here, since the entry need not come from this span.
  if (!Has(zip, entry.dataOffset, entry.packedSize)) return Fail(error, "is cut short");
  const Bytes packed = zip.subspan(entry.dataOffset, entry.packedSize);
  if (entry.method == kMethodStored) {
    // A stored entry's packed and unpacked sizes must be equal.
    if (entry.packedSize != entry.unpackedSize) {
      return Fail(error, "is damaged: stored, but its two sizes differ");
    }
    bytes.assign(packed.begin(), packed.end());
  } else {
    // Zero-filled to the header's size, which Inflate must fill exactly.
    bytes.assign(entry.unpackedSize, 0);
    if (!Inflate(packed, bytes, error)) {
      bytes.clear();
      return false;
    }
  }
  // The CRC is taken over the output for both methods.
  const uint32_t crc =
      static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  if (crc != entry.crc) {
    bytes.clear();
    return Fail(error, "is damaged: its checksum does not match");
  }
  return true;
}
