// Reads a PNG file with the build's PNG reader and writes what it read with the build's PNG
// writer, so that the libpng and stb builds can be held to the same pixels
// (scripts/stages/test_png_corpus.sh).
//
//   velomark_png_probe IN.png OUT.png
// prints "IN.png: WIDTHxHEIGHT" and exits 0; on a file it cannot read or write, one line on
// standard error naming the file and exit status 2.
#include <iostream>
#include <string>

#include "sim/render/png_io.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velomark_png_probe IN.png OUT.png\n";
    return 2;
  }
  Image image;
  std::string error;
  if (!LoadPng(argv[1], image, error) || !SavePng(argv[2], image, error)) {
    std::cerr << "velomark_png_probe: " << error << '\n';
    return 2;
  }
  std::cout << argv[1] << ": " << image.width << 'x' << image.height << '\n';
  return 0;
}
