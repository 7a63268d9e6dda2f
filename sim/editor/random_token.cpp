/*
 * Concatenates four draws from std::random_device, each printed as eight zero-padded lowercase hex
 * digits.
 */
#include "sim/editor/random_token.h"

#include <cstdio>
#include <random>

std::string RandomHex128() {
  std::random_device random;
  std::string hex;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    hex += part;
  }
  return hex;
}
