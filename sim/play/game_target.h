// What every run of the tool works on: a game folder and the plug-in loaded into it.
#pragma once

#include <filesystem>

struct GameTarget {
  // Both absolute, resolved against the folder the tool was started in.
  std::filesystem::path gameDir;
  std::filesystem::path module;  // loaded afresh for each run
};
