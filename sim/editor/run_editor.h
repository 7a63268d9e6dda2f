// velomark-sim --edit: the layout editor, served on the loopback address.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

struct EditorRequest {
  std::filesystem::path gameDir;  // absolute
  std::filesystem::path module;   // absolute; loaded afresh for each preview
  std::optional<uint16_t> port;   // 0: any free one; none: the folder's own (folder_port.h)
  bool openBrowser = true;        // else only print the editor's address
};

// Serves the editor for the game folder's settings until interrupted. Returns the exit status:
// 0 when stopped, 2 (after one line on standard error) when the game folder, the module or the
// port is not usable.
int RunEditor(const EditorRequest& request);
