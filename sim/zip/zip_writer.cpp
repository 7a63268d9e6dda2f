/*
 * Builds a whole zip archive in memory in one pass. After size checks and a sort by name, each
 * file gets a CRC, is deflated, and is kept stored when deflating does not shrink it. Its local
 * header and data go into out, while its central record, with the local offset, collects in a
 * separate buffer. After the last file the directory is appended and the end record points at it.
 * AppendCommonFields writes the fields both headers share, so the two always agree.
 */
#include "sim/zip/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "sim/zip/zip_format.h"

namespace {

using namespace zip_format;

// 1980-01-01 00:00:00, the first moment the format can say.
constexpr uint16_t kFixedDate = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t kFixedTime = 0;
constexpr uint16_t kVersionNeeded = 20;                // 2.0: deflate
// The high byte names the system; the low byte is the version.
constexpr uint16_t kMadeBy = (kSystemUnix << 8) | 20;  // Unix, so the mode below is read

// Raw deflate to match the reader; the buffer is sized by deflateBound, so one Z_FINISH call
// finishes or fails.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("zlib cannot deflate");
  }
  std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&stream, Z_FINISH);
  // Trims the bound down to the bytes actually produced.
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib cannot deflate");
  return packed;
}

struct Written {
  uint16_t method = kMethodStored;
  uint32_t crc = 0;
  std::vector<uint8_t> packed;
};

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// The fields the local header and the directory's entry share, from the version needed on.
void AppendCommonFields(std::vector<uint8_t>& out, const ZipFileToWrite& file,
                        const Written& written) {
  Append16(out, kVersionNeeded);
  // Pure ASCII reads the same either way, so the UTF-8 flag is set only when some byte has its
  // high bit set.
  Append16(out, IsAscii(file.name) ? 0 : kFlagUtf8);
  Append16(out, written.method);
  Append16(out, kFixedTime);
  Append16(out, kFixedDate);
  Append32(out, written.crc);
  Append32(out, static_cast<uint32_t>(written.packed.size()));
  Append32(out, static_cast<uint32_t>(file.bytes.size()));
  Append16(out, static_cast<uint16_t>(file.name.size()));
  Append16(out, 0);  // no extra fields
}

void AppendText(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<uint8_t> WriteZip(std::vector<ZipFileToWrite> files) {
  // The records' 16- and 32-bit fields; a HUD is far smaller.
  if (files.size() > 0xFFFF) throw std::length_error("too many files for a zip archive");
  for (const ZipFileToWrite& file : files) {
    // Keeps every size below 2^31 and every name length within its 16-bit field.
    if (file.bytes.size() > 0x7FFFFFFF || file.name.size() > 0xFFFF) {
      throw std::length_error("a file too large for a zip archive: " + file.name);
    }
  }
  // std::string's < compares by bytes, giving the byte order of names.
  std::sort(files.begin(), files.end(),
            [](const ZipFileToWrite& a, const ZipFileToWrite& b) { return a.name < b.name; });
  std::vector<uint8_t> out;
  std::vector<uint8_t> directory;
  for (const ZipFileToWrite& file : files) {
    Written written;
    written.crc =
        static_cast<uint32_t>(crc32(0, file.bytes.data(), static_cast<uInt>(file.bytes.size())));
    std::vector<uint8_t> deflated = Deflate(file.bytes);
    // Strictly smaller: an empty file deflates to a few bytes, so it is stored.
    if (deflated.size() < file.bytes.size()) {
      written.method = kMethodDeflate;
      written.packed = std::move(deflated);
    } else {
      written.packed = file.bytes;
    }
    // Recorded before the local header is written; the central record points back here.
    const auto offset = static_cast<uint32_t>(out.size());
    Append32(out, kLocalHeader);
    AppendCommonFields(out, file, written);
    AppendText(out, file.name);
    out.insert(out.end(), written.packed.begin(), written.packed.end());

    Append32(directory, kCentralHeader);
    Append16(directory, kMadeBy);
    AppendCommonFields(directory, file, written);
    Append16(directory, 0);  // no comment
    Append16(directory, 0);  // disk 0
    Append16(directory, 0);  // internal attributes
    // The mode goes in the high 16 bits, where the reader looks for it.
    Append32(directory, file.unixMode << 16);
    Append32(directory, offset);
    AppendText(directory, file.name);
  }
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  Append32(out, kEndOfDirectory);
  Append16(out, 0);
  Append16(out, 0);
  // The entries on this disk and in total are the same count, as the reader requires.
  Append16(out, static_cast<uint16_t>(files.size()));
  Append16(out, static_cast<uint16_t>(files.size()));
  Append32(out, static_cast<uint32_t>(directory.size()));
  Append32(out, directoryOffset);
  Append16(out, 0);  // no comment
  return out;
}
