/*
 * Creates, validates and addresses RGBA images whose byte size is width × height × 4. That size is
 * computed in 64 bits, so a size too large for memory is caught before allocating.
 */
#include "sim/render/image.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

// Computed in 64 bits: (2^31 - 1)^2 × 4 still fits, while size_t may be 32 bits wide.
uint64_t ByteCount(int32_t width, int32_t height) {
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * kBytesPerPixel;
}

}  // namespace

Image MakeImage(int32_t width, int32_t height, Rgba fill) {
  Image image;
  // Negative sizes clamp to zero, which gives an empty image.
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  const uint64_t bytes = ByteCount(image.width, image.height);
  // The check comes before the cast to size_t, which would truncate the count on a 32-bit build.
  if (bytes > image.rgba.max_size()) throw std::length_error("image too large");
  image.rgba.resize(static_cast<size_t>(bytes));
  // resize has zeroed the bytes: a transparent black fill needs no second pass.
  const bool zero = fill.r == 0 && fill.g == 0 && fill.b == 0 && fill.a == 0;
  for (size_t offset = 0; !zero && offset < image.rgba.size(); offset += kBytesPerPixel) {
    image.rgba[offset] = fill.r;
    image.rgba[offset + 1] = fill.g;
    image.rgba[offset + 2] = fill.b;
    image.rgba[offset + 3] = fill.a;
  }
  return image;
}

bool HasConsistentSize(const Image& image) {
  // The sizes are checked to be non-negative first, because ByteCount would turn a negative int32
  // into a huge unsigned count.
  return image.width >= 0 && image.height >= 0 &&
         ByteCount(image.width, image.height) == image.rgba.size();
}

Rgba PixelAt(const Image& image, int32_t x, int32_t y) {
  // There is no bounds check here: at width 3, pixel (2, 1) starts at byte (1 × 3 + 2) × 4 = 20.
  const uint8_t* pixel = image.rgba.data() + ByteOffset(image, x, y);
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void SetPixel(Image& image, int32_t x, int32_t y, Rgba colour) {
  uint8_t* pixel = image.rgba.data() + ByteOffset(image, x, y);
  pixel[0] = colour.r;
  pixel[1] = colour.g;
  pixel[2] = colour.b;
  pixel[3] = colour.a;
}
