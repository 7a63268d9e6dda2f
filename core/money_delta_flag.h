// Whether the money counter's change indicator is showing: written by the money counter, read by
// the ammo counter, which moves out of the indicator's way meanwhile. It lives below both
// widgets so that neither includes the other.
#pragma once

inline bool bShowMoneyDelta = false;
