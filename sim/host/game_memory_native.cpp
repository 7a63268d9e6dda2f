// Off Windows the module asks the host for the tick and for every read and store of game memory
// (platform/windows_api.h): the host answers from the game state and records each store as the
// module makes it, so it has nothing to do around a callback.
#include "platform/game_addresses.h"
#include "platform/windows_api.h"
#include "sim/host/game_memory.h"
#include "sim/host/host.h"
#include "sim/host/host_data.h"
#include "sim/host/scenario_clock.h"

extern "C" DWORD GetTickCount() { return ScenarioTick(); }

extern "C" int32_t ReadGameInt32(uint32_t address) {
  ReportQuery("ReadGameInt32");
  if (address == kWantedLevelAddress) return Data().state.wanted;
  return static_cast<int32_t>(host::GameWord(address));
}

extern "C" void WriteGameWord(uint32_t address, uint32_t value) { RecordStore(address, value); }

void ResetGameMemory() {}       // host::Reset clears the stores it keeps
void PutStateInGameMemory() {}  // ReadGameInt32 answers from the state when asked
void CollectStores() {}         // WriteGameWord traced each store already
