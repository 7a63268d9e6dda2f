// The driver's side of the simulated host (host.h): resetting it, setting its state and clock,
// and calling the module's callbacks as the real host would.
#include "sim/host/host.h"

#include "sim/host/game_memory.h"
#include "sim/host/host_calls.h"
#include "sim/host/host_data.h"
#include "sim/host/host_framework.h"

namespace {

// Puts the exported pointers in line with the state before the module runs.
void SyncExports() {
  const GameState& state = Data().state;
  VelomarkHostPublish(state.ped, state.game);
}

}  // namespace

namespace host {

void Reset() {
  HostData& data = Data();
  data.state = GameState{};
  data.tick = 0;
  data.observer = nullptr;
  data.decoder = nullptr;
  data.mainLoop = nullptr;
  data.present = nullptr;
  data.chat = stChatInfo{};
  data.memory.clear();
  data.textures.clear();
  ConnectHostFramework();
  ResetGameMemory();
  SyncExports();
}

GameState& State() { return Data().state; }
void SetTick(uint32_t tick) { Data().tick = tick; }
void SetObserver(HostObserver* observer) { Data().observer = observer; }
void SetTextureDecoder(TextureDecoder decoder) { Data().decoder = decoder; }

uint32_t GameWord(uint32_t address) {
  const auto found = Data().memory.find(address);
  return found == Data().memory.end() ? 0 : found->second;
}

bool MainLoopRegistered() { return Data().mainLoop != nullptr; }
bool PresentRegistered() { return Data().present != nullptr; }

void RunMainLoop() {
  if (Data().mainLoop == nullptr) return;
  SyncExports();
  PutStateInGameMemory();
  Trace("MainLoop");
  Data().mainLoop();
  CollectStores();
}

void RunPresent() {
  if (Data().present == nullptr) return;
  SyncExports();
  PutStateInGameMemory();
  Trace("Present");
  if (HostObserver* observer = Data().observer) observer->OnPresentBegins();
  Data().present(0, 0, 0, 0);
  CollectStores();
}

}  // namespace host
