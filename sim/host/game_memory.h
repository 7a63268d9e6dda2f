// The game's memory around each callback of the module. Off Windows the module asks the host
// for every read and store (game_memory_native.cpp), so there is nothing to do around a
// callback; on Windows it reads and stores the game's fixed addresses itself
// (game_memory_windows.cpp), so the host puts the state there before and finds the stores after.
#pragma once

// Clears the game's memory for a new run.
void ResetGameMemory();
// Puts the game state where the module reads it, before a callback.
void PutStateInGameMemory();
// Traces each store the module made during the callback, in address order.
void CollectStores();
