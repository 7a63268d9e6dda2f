// On Windows the module reads and stores the game's fixed addresses itself, as in the game (its
// GetTickCount is the host's, see module_loader.cpp). The addresses lie in the image of the
// program that drives the host, which is based where the game's image is and reserves them
// (velomark-sim.exe: sim/cli/game_image_windows.cpp). The host puts the wanted level there
// before each callback and, when the callback returns, traces each store found, in address order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/game_addresses.h"
#include "platform/windows_api.h"
#include "sim/host/game_memory.h"
#include "sim/host/host_data.h"

namespace {

void* GameAddress(uint32_t address) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(address));
}
uint32_t LoadGameWord(uint32_t address) {
  uint32_t value;
  std::memcpy(&value, GameAddress(address), sizeof value);
  return value;
}
void StoreGameWord(uint32_t address, uint32_t value) {
  std::memcpy(GameAddress(address), &value, sizeof value);
}

// What the store addresses hold before the module writes them: a signalling NaN. The module
// never stores one (its settings reader yields only quiet NaNs, and the other two words are
// constants), so each of its stores shows as a change, even a store of 0.
constexpr uint32_t kUnwrittenWord = 0x7FA00001;

bool InImage(uint32_t address) {
  MEMORY_BASIC_INFORMATION region{};
  return VirtualQuery(GameAddress(address), &region, sizeof region) == sizeof region &&
         region.State == MEM_COMMIT && region.Type == MEM_IMAGE;
}

// A host driven by a program without the reserved image would fault on the first access.
void RequireGameImage() {
  static const bool mapped =
      InImage(kWantedLevelAddress) &&
      std::all_of(std::begin(kStoreAddresses), std::end(kStoreAddresses), InImage);
  if (mapped) return;
  std::fprintf(stderr,
               "simulated host: the game's fixed addresses are not in this program's image; "
               "the program must reserve them as velomark-sim.exe does\n");
  std::abort();
}

}  // namespace

void ResetGameMemory() {
  RequireGameImage();
  StoreGameWord(kWantedLevelAddress, 0);
  for (uint32_t address : kStoreAddresses) StoreGameWord(address, kUnwrittenWord);
}

void PutStateInGameMemory() {
  StoreGameWord(kWantedLevelAddress, static_cast<uint32_t>(Data().state.wanted));
}

void CollectStores() {
  for (uint32_t address : kStoreAddresses) {
    const auto known = Data().memory.find(address);
    const uint32_t before = known == Data().memory.end() ? kUnwrittenWord : known->second;
    const uint32_t now = LoadGameWord(address);
    if (now != before) RecordStore(address, now);
  }
}
