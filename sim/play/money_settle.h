// How many main-loop calls a scenario gives the money counter to roll its balance onto the money.
#pragma once

#include <cstdint>

#include "core/money_rules.h"  // kMoneyChangeShownMs, kBalanceStepFraction: the module's own

// The calls that bring the balance across a distance (money minus balance, either sign): each
// call moves it by 1/kBalanceStepFraction (150) of the distance, truncated, and one unit more, so the widest distance,
// 2^32, takes about 3,300. One call more for the call that starts the plug-in. Counting them
// rather than always giving the most keeps a preview short to play.
int MainLoopCallsToSettle(int64_t distance);
