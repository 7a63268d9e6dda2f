// Numbers a player may write for Radar.fX, which moves nothing the layout check measures, and the
// settings check's words for each: the same for velomark-sim --check and for the layout editor's
// page, which both show the check's problems.
#pragma once

#include <string>

struct NumberWordsCase {
  const char* value;
  std::string problem;  // after "Velomark.ini:LINE: "; empty: no problem at all
};

inline const NumberWordsCase kNumberWordsCases[] = {
    {"abc", "Radar.fX: \"abc\" is not a number"},
    {"", "Radar.fX: the value is empty, and the plug-in needs a number here"},
    {"1e39", "Radar.fX: 1e39 is too large for a number"},
    {"-1e39", "Radar.fX: -1e39 is too large for a number"},
    {"1e-50", "Radar.fX: 1e-50 is too close to 0 for a number; write 0 instead"},
    {"0x10", "warning: Radar.fX: 0x10 is read as a hexadecimal number, so it reads as 16"},
    {"-0X1.8p1", "warning: Radar.fX: -0X1.8p1 is read as a hexadecimal number, so it reads as -3"},
    {"1e1", ""},
    {"16", ""},
};
