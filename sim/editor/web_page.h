// The editor's page as served: index.html with the run's token, the largest screen side, a
// preload of every module, the game state of the first preview (sim/editor/game_fields.h), the
// page's first view with its first frame (sim/editor/first_view.h) and the address of the page's
// files written in where it holds @TOKEN@, @MAX_SCREEN_SIDE@, @MODULE_PRELOADS@, @FIRST_GAME@,
// @FIRST_VIEW@, @FIRST_FRAME@ and @FILES@; editor.css with the stage's first layout where it
// holds @STAGE_STYLE@; the other files (sim/editor/web_files.h) as they
// are. Under the address @FILES@ stands for, "/files-" and a checksum of every file of the page,
// the browser keeps them for good: another build's page has another address, and a page opened
// again (the editor of a game folder answers at the same address on every run) loads no module
// from the editor. index.html itself, which holds the run's token, is never kept.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sim/editor/api_message.h"

// The answer to a request for the page's file at path ("/" is "/index.html"; a file also under
// the page's files' address): only GET is allowed, and a path that names none of the files is
// not found. firstFrame draws the page's first frame as images (FirstFrameImages), called only
// for the page itself.
ApiResponse ServeWebPage(const std::string& method, std::string_view path, const std::string& token,
                         const std::function<std::string()>& firstFrame);

// The address the page's files are kept under by the browser: "/files-" and the checksum.
const std::string& WebFilesAddress();
