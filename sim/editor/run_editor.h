// velomark-sim --edit: the layout editor, served on the loopback address.
#pragma once

#include <cstdint>

// Serves the editor for the game folder's settings (paths in UTF-8), loading the module for
// previews, until interrupted. Returns the exit status: 0 when stopped, 2 (after one line on
// standard error) when the game folder, the module or the port is not usable.
int RunEditor(const char* gameDir, const char* modulePath, uint16_t port, bool openBrowser);
