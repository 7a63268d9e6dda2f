// The simulated game's objects: the answers to their operations, from the host's game state.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/host/game_state.h"
#include "sim/host/host_calls.h"

// Fills in the game objects' operations of the table.
void AddGameObjectCalls(HostCalls& calls);

// Shared with the host framework: the state, the query report and the display's trace line.
const GameState& SimState();
void ReportQuery(std::string_view name);
void ReportDisplayComponent(int32_t component, bool shown);
