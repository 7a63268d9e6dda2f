// The editor's answers in JSON: UTF-8 whatever bytes the texts in them came with.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "sim/editor/api_message.h"

// The body as JSON. Texts from outside (a path, a request) may hold bytes that are not UTF-8:
// the answer shows them as U+FFFD rather than failing.
ApiResponse JsonResponse(unsigned status, const nlohmann::json& body);

// A refusal or failure: JSON with the words for the player in "error".
ApiResponse ErrorResponse(unsigned status, const std::string& words);
