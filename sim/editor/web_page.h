// The editor's page as served: its files (sim/editor/web_files.h) with the run's token, the
// largest screen side, a preload of every module and the game state of the first preview
// (sim/editor/game_fields.h) written in where the files hold @TOKEN@, @MAX_SCREEN_SIDE@,
// @MODULE_PRELOADS@ and @FIRST_GAME@.
#pragma once

#include <string>
#include <string_view>

#include "sim/editor/api_message.h"

// The answer to a request for the page's file at path ("/" is "/index.html"): only GET is
// allowed, and a path that names none of the files is not found.
ApiResponse ServeWebPage(const std::string& method, std::string_view path,
                         const std::string& token);
