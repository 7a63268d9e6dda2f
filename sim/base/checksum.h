// A 64-bit FNV-1a checksum of some bytes: tells a file from one changed since, cheaply. Not for
// anything an adversary chooses to collide.
#pragma once

#include <cstdint>
#include <string_view>

inline uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (const char byte : bytes) hash = (hash ^ static_cast<uint8_t>(byte)) * 0x100000001B3u;
  return hash;
}
