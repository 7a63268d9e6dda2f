#include "sim/editor/editor_api.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/editor/base64.h"
#include "sim/editor/editor_settings.h"
#include "sim/editor/editor_words.h"
#include "sim/editor/frame_answer.h"
#include "sim/editor/json_answer.h"
#include "sim/editor/page_facts.h"
#include "sim/editor/request_body.h"
#include "sim/editor/request_text.h"
#include "sim/editor/web_page.h"
#include "sim/play/sim_error.h"
#include "sim/utf8_path.h"

namespace {

using json = nlohmann::json;

const char* KindName(SettingKind kind) {
  switch (kind) {
    case SettingKind::kSwitch: return "switch";
    case SettingKind::kNumber: return "number";
    case SettingKind::kColour: return "colour";
  }
  return "";
}

// The check in every answer: its problems, each with the key the page shows it beside ("" for
// none), their counts, and the widgets its layout warnings concern, named as the preview's boxes
// are ("flagged").
json CheckJson(const SettingsCheck& check) {
  json problems = json::array();
  for (const CheckProblem& problem : check.problems) {
    problems.push_back(
        {{"text", problem.text},
         {"warning", problem.warning},
         {"key", problem.section.empty() ? "" : problem.section + "." + problem.key}});
  }
  return {{"problems", std::move(problems)},
          {"errors", check.errors},
          {"warnings", check.warnings},
          {"flagged", check.flagged}};
}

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

}  // namespace

EditorApi::EditorApi(EditorSession& session, uint16_t port, std::string token)
    : session_(session), gate_(port, std::move(token)) {}

ApiResponse EditorApi::Handle(const ApiRequest& request) {
  if (std::optional<ApiResponse> refusal = gate_.RefusedHost(request)) return *refusal;
  std::string_view path = request.target;
  path = path.substr(0, path.find('?'));
  if (path.rfind("/api/", 0) != 0) return ServeWebPage(request.method, path, gate_.Token());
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
  return ErrorResponse(
      404, "no such request: " + QuotedRequestText(request.method) + " " + QuotedRequestText(path));
}

ApiResponse EditorApi::Settings(const std::string& intro) {
  json settings = json::array();
  for (const EditorSetting& setting : EditorSettings()) {
    settings.push_back(
        {{"section", setting.section}, {"key", setting.key}, {"kind", KindName(setting.kind)}});
  }
  json values = json::object();
  for (const SettingText& key : EditorKeys()) {
    const FoundValue found = ValueIn(session_.LoadedText(), key.section, key.key);
    if (found.present) values[key.section + "." + key.key] = session_.Shown(found.value);
  }
  json body = CheckJson(session_.Check(session_.LoadedText()));
  body["file"] = Utf8Of(session_.SettingsPath());
  body["existed"] = session_.Existed();
  body["settings"] = std::move(settings);
  body["words"] = SettingWordsJson();
  body["presets"] = PresetsJson();
  body["page"] = PageFactsJson();
  body["values"] = std::move(values);
  body["message"] = intro;
  return JsonResponse(200, body);
}

ApiResponse EditorApi::Preview(const std::string& body) {
  const json root = ParseBody(body);
  const std::vector<SettingText> values = ReadValues(root);
  const PreviewGame game = ReadPreviewGame(root);
  return FrameResponse(session_.Render(session_.EditedText(values), game.scenario, game.margin));
}

ApiResponse EditorApi::Check(const std::string& body) {
  const json root = ParseBody(body);
  return JsonResponse(200, CheckJson(session_.Check(session_.EditedText(ReadValues(root)))));
}

ApiResponse EditorApi::Save(const std::string& body) {
  const json root = ParseBody(body);
  const std::vector<SettingText> values = ReadValues(root);
  const SaveResult result = session_.Save(values, ReadAcceptErrors(root));
  json answer = CheckJson(result.check);
  answer["message"] = result.message;
  answer["saved"] = result.outcome == SaveOutcome::kSaved;
  if (result.outcome == SaveOutcome::kSaved || result.outcome == SaveOutcome::kUnchanged) {
    return JsonResponse(200, answer);
  }
  answer["error"] = result.message;
  // A save that could not be written offers the edited file, byte for byte, to download.
  if (!result.edited.empty()) {
    answer["download"] = {{"name", Utf8Of(session_.SettingsPath().filename())},
                          {"base64", Base64(result.edited)}};
  }
  return JsonResponse(NotSavedStatus(result.outcome), answer);
}
