// The port an editor listens on when the player names none: the game folder's own, the same on
// every run. The page keeps unsaved edits in the browser's storage, which a browser keeps per
// address and port; a page served at the same address by a later run for the same folder finds
// them and offers them back.
#pragma once

#include <cstdint>
#include <string_view>

// A port from 20000 to 31999 for the folder's identity: below the ranges systems hand out for
// outgoing connections (32768 and up on Linux, 49152 and up on Windows), so seldom taken.
uint16_t FolderPort(std::string_view folder);
