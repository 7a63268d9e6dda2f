// The simulated game's objects: the answers to their operations, from the host's game state.
#pragma once

#include "sim/host/host_calls.h"

// Fills in the game objects' operations of the table.
void AddGameObjectCalls(HostCalls& calls);
