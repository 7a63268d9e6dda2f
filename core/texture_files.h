// The eighteen texture files, relative to the game's folder, in the order they are loaded: the
// star, the four crosshairs, then the thirteen glyphs in the order of their indexes.
#pragma once

#include <cstddef>

inline constexpr size_t kTextureFileCount = 18;

// Where each kind lies among them: the star first, then the crosshairs in CrosshairIndex's order,
// then the glyphs, glyph i at kFirstGlyphFile + i.
inline constexpr size_t kStarFile = 0;
inline constexpr size_t kFirstCrosshairFile = 1;
inline constexpr size_t kCrosshairCount = 4;
inline constexpr size_t kFirstGlyphFile = kFirstCrosshairFile + kCrosshairCount;

inline constexpr const char* kTextureFiles[kTextureFileCount] = {
    "SAMPFUNCS\\Velomark\\star\\star.png",          "SAMPFUNCS\\Velomark\\crosshairs\\pistol.png",
    "SAMPFUNCS\\Velomark\\crosshairs\\shotgun.png", "SAMPFUNCS\\Velomark\\crosshairs\\smg.png",
    "SAMPFUNCS\\Velomark\\crosshairs\\assault.png", "SAMPFUNCS\\Velomark\\characters\\0.png",
    "SAMPFUNCS\\Velomark\\characters\\1.png",       "SAMPFUNCS\\Velomark\\characters\\2.png",
    "SAMPFUNCS\\Velomark\\characters\\3.png",       "SAMPFUNCS\\Velomark\\characters\\4.png",
    "SAMPFUNCS\\Velomark\\characters\\5.png",       "SAMPFUNCS\\Velomark\\characters\\6.png",
    "SAMPFUNCS\\Velomark\\characters\\7.png",       "SAMPFUNCS\\Velomark\\characters\\8.png",
    "SAMPFUNCS\\Velomark\\characters\\9.png",       "SAMPFUNCS\\Velomark\\characters\\dollar.png",
    "SAMPFUNCS\\Velomark\\characters\\+.png",       "SAMPFUNCS\\Velomark\\characters\\-.png",
};
