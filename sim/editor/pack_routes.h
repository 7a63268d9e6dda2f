// The editor's routes for HUD packs, called by its API (sim/editor/editor_api.h): trying one
// beside the installed HUD, installing it, undoing an install, going back to the bundled HUD and
// sharing the HUD, each through the pack session (sim/editor/pack_session.h). The page reads the
// answers as data: the pack's parts, its check, the entries refused or left out, the files an
// install changed, each a field of its own; the words are the page's.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "sim/editor/api_message.h"
#include "sim/editor/editor_session.h"
#include "sim/editor/pack_session.h"

class PackRoutes {
 public:
  PackRoutes(EditorSession& session, PackSession& packs);

  // The answer to a POST to a pack's path, or none when the path is not a pack's.
  std::optional<ApiResponse> Route(const ApiRequest& request, std::string_view path);
  // The pack being tried as the page reads it, null for none.
  nlohmann::json PackJson() const;

 private:
  ApiResponse TryPack(const std::string& body);
  ApiResponse ChangeHud(const std::string& body, std::string_view path);
  ApiResponse SharePack(const std::string& body);

  EditorSession& session_;
  PackSession& packs_;
};
