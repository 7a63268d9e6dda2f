// The layout editor's routes, without the transport: each request through the gate
// (sim/editor/request_gate.h) to the page's files or to the API call it names, and each call's
// answer from the session:
//   GET  /api/settings  the settings, the players' words for them, the loaded values and their
//                       revision, the game folder, a check, and what the page shows of the
//                       plug-in (sim/editor/page_facts.h)
//   POST /api/reload    the same after reading the file again
//   POST /api/preview   the frame drawn by the module from the edited values, as raw pixels
//                       (sim/editor/frame_answer.h)
//   GET  /api/frames    opens the frames' stream, whose messages are answered as POST
//                       /api/preview is (sim/editor/frame_stream.h)
//   POST /api/check     the check of the edited values (the page asks once an edit has settled)
//   POST /api/save      the edited values written into the file, when it is still the revision
//                       they were edited from (sim/editor/editor_session.h)
//   HUD packs (sim/editor/pack_routes.h), each answered with the pack being tried ("pack", null
//   for none); the three that change the game folder also with the settings as GET
//   /api/settings gives them, read again, and what changed ("done"):
//   POST /api/pack/try      the zip's bytes (application/zip): the pack tried, all it holds shown,
//                           or refused with each entry named; a preview with "stage": "pack"
//                           draws it
//   POST /api/pack/show     {"part"}: another part of it shown ("both", "layout", "look")
//   POST /api/pack/forget   no pack tried any more
//   POST /api/pack/install  {"part"}: that part of it installed (sim/pack/pack_install.h)
//   POST /api/pack/bundled  {"part"}: that part of the bundled HUD installed
//   POST /api/pack/undo     the last install undone
//   POST /api/pack/share    {"name", "author"}: the game folder's HUD as a pack, to download
// Values sent with a "revision" are edited from the file at that revision, else from the file as
// loaded or saved last.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/editor/api_message.h"
#include "sim/editor/editor_session.h"
#include "sim/editor/pack_routes.h"
#include "sim/editor/pack_session.h"
#include "sim/editor/request_gate.h"

class EditorApi {
 public:
  // packs: the HUD packs beside the session; port: the one the server listens on; token: the
  // run's secret.
  EditorApi(EditorSession& session, PackSession& packs, uint16_t port, std::string token);

  ApiResponse Handle(const ApiRequest& request);

 private:
  ApiResponse Route(const ApiRequest& request, std::string_view path);
  ApiResponse Settings(const std::string& intro = "");
  ApiResponse Preview(const std::string& body);
  std::string FirstFrame();
  ApiResponse Check(const std::string& body);
  ApiResponse Save(const std::string& body);
  const LoadedSettings& EditedFrom(const nlohmann::json& root) const;

  EditorSession& session_;
  PackSession& packs_;
  PackRoutes packRoutes_;
  RequestGate gate_;
};
