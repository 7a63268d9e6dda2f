// The money counter: a balance that rolls toward the player's money, and the amount of the last
// change for 4000 ms after it.
#pragma once

#include <cstdint>

// Stamps the time of the last change with the tick at load.
void StampMoneyDeltaTick();

void UpdateMoneyCounter();
void DrawMoneyCounter();
