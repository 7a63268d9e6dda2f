#include "standard/radar_relocation.h"

#include <cstring>

#include "core/settings.h"
#include "platform/game_addresses.h"
#include "platform/windows_api.h"

namespace {

constexpr uint32_t kRadarScaleBits = 0x42200000;  // 40.0f

uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

// The position settings are in the game's own units and are stored bit for bit, unconverted.
void RelocateRadar() {
  WriteGameWord(kRadarScaleAddress, kRadarScaleBits);
  WriteGameWord(kRadarScaleReference, kRadarScaleAddress);
  WriteGameWord(kRadarXAddress, BitsOf(Settings.Radar.fX));
  WriteGameWord(kRadarYAddress, BitsOf(Settings.Radar.fY));
}
