// The PNG files of a run: the textures the plug-in loads and the snapshots the run writes, with
// the renderer's PNG reader and writer (libpng natively, stb_image on Windows).
#pragma once

#include <string>

#include "sim/render/image.h"

// The host's texture decoder. False, after a warning on standard error, hands the plug-in a
// null texture, as the game does for a file it cannot load.
bool DecodeTexture(const char* path, Image& image);
// The same without a word, for the settings check, whose output is its problems alone.
bool DecodeTextureQuietly(const char* path, Image& image);

// Encodes the frame as a PNG file's bytes, for the layout editor's preview; false with the
// reason in error.
bool EncodeSnapshot(const Image& frame, std::string& png, std::string& error);

// Writes the frame as a PNG file, atomically; false with the reason in error.
bool WriteSnapshot(const std::string& path, const Image& frame, std::string& error);
