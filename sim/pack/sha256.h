// SHA-256, for checking a release against the SHA256SUMS published beside it and for telling
// the bundled textures from the player's own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The digest in lower-case hex, as sha256sum and certutil print it.
std::string Sha256Hex(std::span<const uint8_t> bytes);
