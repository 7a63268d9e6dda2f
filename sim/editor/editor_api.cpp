#include "sim/editor/editor_api.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/base/utf8_path.h"
#include "sim/editor/base64.h"
#include "sim/editor/first_view.h"
#include "sim/editor/frame_answer.h"
#include "sim/editor/json_answer.h"
#include "sim/editor/request_body.h"
#include "sim/editor/request_text.h"
#include "sim/editor/settings_answer.h"
#include "sim/editor/web_page.h"
#include "sim/play/sim_error.h"

namespace {

using json = nlohmann::json;

// The status of a save that did not save.
unsigned NotSavedStatus(SaveOutcome outcome) {
  switch (outcome) {
    case SaveOutcome::kChangedOnDisk: return 409;
    case SaveOutcome::kHasErrors: return 422;
    case SaveOutcome::kReadOnly:
    case SaveOutcome::kNoRights: return 403;
    default: return 500;
  }
}

json OptionalJson(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

// Each key changed on disk: its value where the page started ("was"), on disk ("now") and in the
// page ("yours"); null where the key is absent.
json ChangesJson(const std::vector<KeyChange>& changes) {
  json list = json::array();
  for (const KeyChange& change : changes) {
    list.push_back({{"key", change.key},
                    {"was", OptionalJson(change.was)},
                    {"now", OptionalJson(change.now)},
                    {"yours", OptionalJson(change.yours)}});
  }
  return list;
}

}  // namespace

EditorApi::EditorApi(EditorSession& session, PackSession& packs, uint16_t port, std::string token)
    : session_(session),
      packs_(packs),
      packRoutes_(session, packs),
      gate_(port, std::move(token)) {}

ApiResponse EditorApi::Handle(const ApiRequest& request) {
  if (std::optional<ApiResponse> refusal = gate_.RefusedHost(request)) return *refusal;
  const std::string_view path = PathOf(request.target);
  if (path.rfind("/api/", 0) != 0) {
    return ServeWebPage(request.method, path, gate_.Token(), [this] { return FirstFrame(); });
  }
  if (std::optional<ApiResponse> refusal = gate_.RefusedApiCall(request)) return *refusal;
  try {
    return Route(request, path);
  } catch (const Refused& refused) {
    return ErrorResponse(refused.status, refused.words);
  } catch (const SimError& error) {
    return ErrorResponse(500, error.what());
  } catch (const std::exception& error) {
    return ErrorResponse(500, std::string("the editor failed: ") + error.what());
  }
}

// The gate has let through only GET and POST.
ApiResponse EditorApi::Route(const ApiRequest& request, std::string_view path) {
  const bool changes = request.method == "POST";
  if (path == "/api/settings" && !changes) return Settings();
  if (path == "/api/reload" && changes) {
    ParseBody(request.body);
    session_.Reload();
    return Settings("reloaded " + Utf8Of(session_.SettingsPath()));
  }
  // The frames' stream (sim/editor/frame_stream.h): its messages come as POSTs, its opening as a
  // GET, which only the editor's own page may make.
  if ((path == "/api/preview" || path == "/api/frames") && changes) return Preview(request.body);
  if (path == "/api/frames") {
    if (std::optional<ApiResponse> refusal = gate_.RefusedOrigin(request)) return *refusal;
    return JsonResponse(200, {{"stream", "may open"}});
  }
  if (path == "/api/check" && changes) return Check(request.body);
  if (path == "/api/save" && changes) return Save(request.body);
  if (changes) {
    if (std::optional<ApiResponse> answer = packRoutes_.Route(request, path)) return *answer;
  }
  return ErrorResponse(
      404, "no such request: " + QuotedRequestText(request.method) + " " + QuotedRequestText(path));
}

ApiResponse EditorApi::Settings(const std::string& intro) {
  return JsonResponse(200, SettingsAnswer(session_, packRoutes_.PackJson(), intro));
}

// The file a request's values were edited from: its "revision", one this editor gave, or the
// file as loaded or saved last.
const LoadedSettings& EditorApi::EditedFrom(const nlohmann::json& root) const {
  const std::optional<std::string> revision = ReadRevision(root, "revision");
  if (!revision) return session_.Loaded();
  const LoadedSettings* served = session_.Served(*revision);
  if (served == nullptr) {
    throw Refused{400,
                  "this page's revision of the file is not one this editor gave; reload "
                  "the page"};
  }
  return *served;
}

ApiResponse EditorApi::Preview(const std::string& body) {
  const json root = ParseBody(body);
  const std::vector<SettingText> values = ReadValues(root);
  const PreviewGame game = ReadPreviewGame(root);
  const std::string text = session_.EditedText(values, EditedFrom(root));
  if (ReadPackStage(root)) {
    if (packs_.Tried() == nullptr) throw Refused{409, "no HUD pack is being tried"};
    return FrameResponse(packs_.Render(text, game.scenario, game.margin));
  }
  return FrameResponse(session_.Render(text, game.scenario, game.margin));
}

// The page's first preview, drawn as the page sends it before it has the settings, as images for
// the page itself (sim/editor/first_view.h). One the editor cannot draw leaves the stage empty
// until the page's own preview says why.
std::string EditorApi::FirstFrame() {
  try {
    const PreviewGame game = ReadPreviewGame(FirstPreviewBody());
    return FirstFrameImages(
        session_.Render(session_.EditedText({}, session_.Loaded()), game.scenario, game.margin));
  } catch (const Refused&) {
    return {};
  } catch (const SimError&) {
    return {};
  }
}

ApiResponse EditorApi::Check(const std::string& body) {
  const json root = ParseBody(body);
  const std::vector<SettingText> values = ReadValues(root);
  return JsonResponse(200,
                      CheckJson(session_.Check(session_.EditedText(values, EditedFrom(root)))));
}

ApiResponse EditorApi::Save(const std::string& body) {
  const json root = ParseBody(body);
  SaveRequest request{ReadValues(root), EditedFrom(root).revision, ReadRevision(root, "overwrite"),
                      ReadAcceptErrors(root)};
  const SaveResult result = session_.Save(request);
  json answer = CheckJson(result.check);
  answer["message"] = result.message;
  answer["saved"] = result.outcome == SaveOutcome::kSaved;
  answer["revision"] = result.revision;
  if (result.outcome == SaveOutcome::kSaved || result.outcome == SaveOutcome::kUnchanged) {
    answer["base64"] = Base64(session_.Loaded().text);
    answer["places"] = PlacesJson(session_.Loaded().text);
    return JsonResponse(200, answer);
  }
  answer["error"] = result.message;
  // A file changed on disk: what is there now, and the keys changed there since the page's
  // revision, for the page to put its edits on top of it or to name what an overwrite loses.
  if (result.outcome == SaveOutcome::kChangedOnDisk) {
    answer["values"] = result.onDisk;
    answer["changed"] = ChangesJson(result.changes);
  }
  // A save that could not be written offers the edited file, byte for byte, to download.
  if (!result.edited.empty()) {
    answer["download"] = {{"name", Utf8Of(session_.SettingsPath().filename())},
                          {"base64", Base64(result.edited)}};
  }
  return JsonResponse(NotSavedStatus(result.outcome), answer);
}
