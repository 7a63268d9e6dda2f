// The textures of an editor's run, decoded once: every preview loads the module, and with it
// all its textures, afresh, and decoding them each time would cost most of an edit.
#pragma once

#include <filesystem>

#include "sim/render/image.h"

// The host's texture decoder (host::TextureDecoder) over the cache: the first request for a
// path decodes it (sim/play/png_files.h), later ones copy what that gave. A texture that cannot
// be decoded is reported once and stays missing until forgotten. A path is the file's in the
// current folder.
bool CachedTexture(const char* path, Image& image);

// Forgets the decoded textures of the files in folder, or of every file when it is empty: the
// files have changed (a pack installed, an install undone) or gone (a pack no longer tried).
void ForgetCachedTextures(const std::filesystem::path& folder = {});
