// A Windows path as the module names its files ("SAMPFUNCS\Velomark\Velomark.ini") turned into
// the path of the system the module runs on when that is not Windows: '/' for every '\'.
#pragma once

#include <string>
#include <string_view>

inline std::string HostPath(std::string_view windowsPath) {
  std::string path(windowsPath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
