// The one translation unit that holds the code of Debian's stb_image and stb_image_write headers
// (package libstb-dev), for the PNG files of the Windows build (png_io_stb.cpp). Only the PNG
// reader is compiled, and images wider or taller than the readers' limit are refused before any
// memory is taken for them. Files are read and written by our own code, with Windows' wide
// calls, so the headers' own file access is left out.
#include "sim/render/png_io.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS static_cast<int>(kMaxImageSide)
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
