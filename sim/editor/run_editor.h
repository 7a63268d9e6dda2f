// velomark-sim --edit: the layout editor, served on the loopback address.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "sim/play/game_target.h"

// Where and how the editor is served.
struct EditorServing {
  std::optional<uint16_t> port;  // 0: any free one; none: the folder's own (folder_port.h)
  bool openBrowser = true;       // else only print the editor's address
};

struct EditorRequest {
  GameTarget game;
  EditorServing serving;
  std::filesystem::path pack;  // a HUD pack the page opens trying; empty for none
};

// Serves the editor for the game folder's settings until interrupted. Returns the exit status:
// 0 when stopped, 2 (after one line on standard error) when the game folder, the module or the
// port is not usable, or the pack to try cannot be read or is refused.
int RunEditor(const EditorRequest& request);
