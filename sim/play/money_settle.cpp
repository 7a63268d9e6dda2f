/*
 * Counts the main-loop calls a balance needs to roll across a distance.
 */
#include "sim/play/money_settle.h"

int MainLoopCallsToSettle(int64_t distance) {
  int calls = 1;
  for (int64_t left = distance < 0 ? -distance : distance; left > 0;
       left -= left / kBalanceStepFraction + 1) {
    ++calls;
  }
  return calls;
}
