// The PNG files of the Windows build, with stb_image and stb_image_write: Debian has no libpng
// for MinGW-w64, and these headers build anywhere with no system library, under wine as on
// Windows. The results are those of the libpng build (png_io.cpp), which the tests compare on a
// corpus of awkward and broken files: stb_image is given only what libpng would accept. It does
// not check the chunks' checksums, which libpng does (a damaged critical chunk fails the file; a
// damaged ancillary one is dropped with a warning), so the chunks are walked and checked here
// first; and it scales 16-bit samples by dropping the low byte, where libpng rounds, so 16-bit
// images are read at 16 bits and scaled here as libpng does.
//
// Sections: the chunk walk that refuses what libpng refuses; decoding, 16-bit samples scaled as
// libpng scales them; encoding to bytes; the public functions.
#include <stb_image.h>
#include <stb_image_write.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "sim/base/file_bytes.h"
#include "sim/render/png_backend.h"
#include "sim/render/png_io.h"

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;  // length, type and checksum around a chunk's data

uint32_t BigEndian32(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

// The PNG chunks' CRC-32 (ISO 3309, reflected polynomial 0xEDB88320).
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool StartsAsPng(const std::vector<uint8_t>& file) {
  return file.size() >= kSignature.size() &&
         std::memcmp(file.data(), kSignature.data(), kSignature.size()) == 0;
}

// The file as stb_image gets it: the signature and the chunks up to the end chunk, those with
// a damaged checksum dropped if ancillary. False with the cause when libpng would refuse it.
bool CheckedChunks(const std::vector<uint8_t>& file, std::vector<uint8_t>& checked,
                   std::string& cause) {
  checked.assign(kSignature.begin(), kSignature.end());
  size_t at = kSignature.size();
  while (true) {
    if (file.size() - at < kChunkFrame) {
      cause = "the file ends too early";
      return false;
    }
    const uint32_t length = BigEndian32(&file[at]);
    if (length > 0x7FFFFFFFu) {
      cause = "a chunk's length is out of range";
      return false;
    }
    if (file.size() - at - kChunkFrame < length) {
      cause = "the file ends too early";
      return false;
    }
    const uint8_t* type = &file[at + 4];
    const bool critical = (type[0] & 0x20) == 0;
    const bool intact = Crc32(type, 4 + static_cast<size_t>(length)) ==
                        BigEndian32(type + 4 + length);
    if (!intact && critical) {
      cause = std::string(reinterpret_cast<const char*>(type), 4) + ": damaged (CRC error)";
      return false;
    }
    // As libpng is told: no image larger than the limit, refused before its memory is taken.
    if (at == kSignature.size() && std::memcmp(type, "IHDR", 4) == 0 && length >= 8 &&
        (BigEndian32(type + 4) > kMaxImageSide || BigEndian32(type + 8) > kMaxImageSide)) {
      cause = "the image is larger than " + std::to_string(kMaxImageSide) + " pixels on a side";
      return false;
    }
    const size_t end = at + kChunkFrame + length;
    if (intact) checked.insert(checked.end(), file.begin() + at, file.begin() + end);
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    at = end;
  }
}

struct StbFree {
  void operator()(void* pixels) const { stbi_image_free(pixels); }
};

// 16-bit samples to 8 bits, rounded to the nearest as libpng's png_set_scale_16 does.
uint8_t ScaledTo8Bits(uint16_t sample) {
  return static_cast<uint8_t>((static_cast<uint32_t>(sample) * 255u + 32767u) / 65535u);
}

bool Decode(const std::vector<uint8_t>& png, Image& image, std::string& cause) {
  if (png.size() > static_cast<size_t>(INT_MAX)) {
    cause = "the file is too large";
    return false;
  }
  const int size = static_cast<int>(png.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  const bool sixteen = stbi_is_16_bit_from_memory(png.data(), size) != 0;
  std::unique_ptr<void, StbFree> pixels(
      sixteen ? static_cast<void*>(
                    stbi_load_16_from_memory(png.data(), size, &width, &height, &channels, 4))
              : static_cast<void*>(
                    stbi_load_from_memory(png.data(), size, &width, &height, &channels, 4)));
  if (!pixels) {
    // Some of stb_image's failures leave no reason.
    const char* reason = stbi_failure_reason();
    cause = "damaged or unsupported image data";
    if (reason != nullptr) cause = cause + " (" + reason + ")";
    return false;
  }
  image = MakeImage(width, height);
  if (sixteen) {
    const auto* samples = static_cast<const uint16_t*>(pixels.get());
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = ScaledTo8Bits(samples[i]);
  } else {
    std::memcpy(image.rgba.data(), pixels.get(), image.rgba.size());
  }
  return true;
}

// Collects the encoded file in memory; the whole file is then written at once. No exception
// may pass through the encoder, which would leak its buffers.
struct EncodedFile {
  std::vector<uint8_t> bytes;
  bool complete = true;
};

void AppendToFile(void* context, void* data, int size) {
  auto* file = static_cast<EncodedFile*>(context);
  const auto* begin = static_cast<const uint8_t*>(data);
  try {
    if (file->complete) file->bytes.insert(file->bytes.end(), begin, begin + size);
  } catch (const std::bad_alloc&) {
    file->complete = false;
  }
}

}  // namespace

// The whole file in memory, as the libpng build writes it: every row as its difference from the
// row above, fast compression.
bool EncodeRgba(const Image& image, std::vector<uint8_t>& bytes, std::string& cause) {
  stbi_write_force_png_filter = 2;
  stbi_write_png_compression_level = 1;
  EncodedFile file;
  if (!stbi_write_png_to_func(AppendToFile, &file, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4) ||
      !file.complete) {
    cause = "not enough memory to encode the image";
    return false;
  }
  bytes = std::move(file.bytes);
  return true;
}

bool LoadPng(const std::string& path, Image& out, std::string& error) {
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, file, error)) return false;
  if (!StartsAsPng(file)) {
    error = QuotedPath(path) + " is not a PNG file";
    return false;
  }
  std::vector<uint8_t> checked;
  std::string cause;
  Image image;
  try {
    if (CheckedChunks(file, checked, cause) && Decode(checked, image, cause)) {
      out = std::move(image);
      return true;
    }
  } catch (const std::bad_alloc&) {
    cause = "not enough memory for the image";
  }
  error = "cannot read " + QuotedPath(path) + ": " + cause;
  return false;
}
