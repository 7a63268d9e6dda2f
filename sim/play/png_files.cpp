#include "sim/play/png_files.h"

#include <iostream>
#include <set>

#include "sim/render/png_io.h"

// The player previewing a layout is told why a texture is missing from the snapshots, once,
// though a preview loads the plug-in and its textures once for each screen size.
bool DecodeTexture(const char* path, Image& image) {
  static std::set<std::string> warned;
  std::string error;
  if (LoadPng(path, image, error)) return true;
  if (warned.insert(error).second) {
    std::cerr << "velomark-sim: warning: " << error << " (the plug-in gets a null texture)\n";
  }
  return false;
}

bool DecodeTextureQuietly(const char* path, Image& image) {
  std::string error;
  return LoadPng(path, image, error);
}

bool WriteSnapshot(const std::string& path, const Image& frame, std::string& error) {
  return SavePng(path, frame, error);
}

bool EncodeSnapshot(const Image& frame, std::string& png, std::string& error) {
  return EncodePng(frame, png, error);
}
