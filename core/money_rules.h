// The money counter's rules, which the simulator plays by too: how long the change shows, and how
// far the balance rolls toward the money in one main-loop call.
#pragma once

#include <cstdint>

// How long the change shows after the counter saw it; a main-loop call later than that finds
// it gone.
inline constexpr uint32_t kMoneyChangeShownMs = 4000;

// Each main-loop call moves the balance by 1/kBalanceStepFraction of its distance from the money,
// truncated toward zero, and one unit more.
inline constexpr int64_t kBalanceStepFraction = 150;
