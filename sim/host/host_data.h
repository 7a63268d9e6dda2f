// The simulated host's one record of a run, shared by its parts (the framework's answers, the
// game's objects, the game memory, the driver's side), and the reports every part makes to the
// run's observer: queries, trace lines and the module's stores to game memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/host_framework.h"
#include "sim/host/game_state.h"
#include "sim/host/host.h"

struct HostData {
  GameState state;
  uint32_t tick = 0;
  HostObserver* observer = nullptr;
  host::TextureDecoder decoder = nullptr;
  MainLoopCallback mainLoop = nullptr;
  PresentCallback present = nullptr;
  stChatInfo chat{};
  std::map<uint32_t, uint32_t> memory;  // the module's stores, by game address
  std::vector<std::unique_ptr<stTextureInfo>> textures;
};

HostData& Data();

// Tells the observer, if any, that the module asked the host for something.
void ReportQuery(std::string_view name);

// Gives the observer, if any, one trace line, formatted as by printf.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A store of the module at a game address: traced, and kept for host::GameWord.
void RecordStore(uint32_t address, uint32_t value);
