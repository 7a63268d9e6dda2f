// Saving and encoding, the same over either PNG library.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/base/file_bytes.h"
#include "sim/render/png_backend.h"
#include "sim/render/png_io.h"

namespace {

bool EncodeImage(const Image& image, std::vector<uint8_t>& bytes, std::string& cause) {
  // Both backends assume that rgba holds width × height × 4 bytes and at least one pixel, so
  // anything else is refused here.
  if (!HasConsistentSize(image) || image.width == 0 || image.height == 0) {
    cause = "the image has no pixels or a wrong data size";
    return false;
  }
  return EncodeRgba(image, bytes, cause);
}

}  // namespace

// Both backends use this for their error messages.
std::string QuotedPath(const std::string& path) { return "'" + path + "'"; }

bool SavePng(const std::string& path, const Image& image, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string cause;
  if (!EncodeImage(image, bytes, cause)) {
    error = "cannot save " + QuotedPath(path) + ": " + cause;
    return false;
  }
  // WriteFileAtomically sets its own error, naming the path.
  return WriteFileAtomically(path, bytes, error);
}

bool EncodePng(const Image& image, std::string& out, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string cause;
  if (!EncodeImage(image, bytes, cause)) {
    error = "cannot encode the image: " + cause;
    return false;
  }
  // out is assigned only after encoding succeeds, so a failure leaves it unchanged.
  out.assign(bytes.begin(), bytes.end());
  return true;
}
