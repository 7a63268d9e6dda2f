// What each PNG library's file (png_io.cpp with libpng, png_io_stb.cpp with stb) gives the part
// both share (png_save.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/render/image.h"

// Encodes an image that has pixels and a consistent size as an 8-bit RGBA PNG, every row as its
// difference from the row above, fast compression. False with the reason in cause.
bool EncodeRgba(const Image& image, std::vector<uint8_t>& bytes, std::string& cause);

// A path as the error messages quote it.
std::string QuotedPath(const std::string& path);
