#include "sim/editor/pack_routes.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/base/utf8_path.h"
#include "sim/editor/base64.h"
#include "sim/editor/json_answer.h"
#include "sim/editor/loaded_settings.h"
#include "sim/editor/request_body.h"
#include "sim/editor/request_gate.h"
#include "sim/editor/settings_answer.h"
#include "sim/editor/tried_pack.h"
#include "sim/pack/bundled_hud.h"
#include "sim/pack/pack_reading.h"
#include "sim/play/settings_check.h"
#include "sim/play/sim_error.h"

namespace {

using json = nlohmann::json;

json RefusalsJson(const std::vector<PackRefusal>& refusals) {
  json list = json::array();
  for (const PackRefusal& refusal : refusals) {
    list.push_back(
        {{"entry", refusal.entry}, {"text", refusal.text}, {"foreign", refusal.foreign}});
  }
  return list;
}

std::span<const uint8_t> BytesOf(const std::string& body) {
  return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

// Whether the page has the player's word to install a layout that leaves widgets lost.
bool ReadAnyway(const json& root) {
  const json anyway = root.value("anyway", json(false));
  if (!anyway.is_boolean()) throw Refused{400, "\"anyway\" must be true or false"};
  return anyway.get<bool>();
}

// The widgets an install would leave the player without, for the page to name when it asks.
json LostJson(const HudWouldBeLost& refusal) {
  json lost = json::array();
  for (const LostWidget& widget : refusal.lost) {
    lost.push_back({{"widget", widget.widget}, {"standardKeys", widget.standardKeys}});
  }
  return lost;
}

const TriedPack& TriedOrRefused(const PackSession& packs) {
  if (packs.Tried() == nullptr) throw Refused{409, "no HUD pack is being tried"};
  return *packs.Tried();
}

}  // namespace

PackRoutes::PackRoutes(EditorSession& session, PackSession& packs)
    : session_(session), packs_(packs) {}

std::optional<ApiResponse> PackRoutes::Route(const ApiRequest& request, std::string_view path) {
  if (path == kPackUploadPath) return TryPack(request.body);
  if (path == "/api/pack/share") return SharePack(request.body);
  if (path == "/api/pack/show") {
    const PackPart part = ReadPackPart(ParseBody(request.body));
    TriedOrRefused(packs_);
    try {
      packs_.ShowPart(part);
    } catch (const SimError& error) {  // a part the pack does not hold
      throw Refused{422, error.what()};
    }
    return JsonResponse(200, {{"pack", PackJson()}});
  }
  if (path == "/api/pack/forget") {
    ParseBody(request.body);
    packs_.Forget();
    return JsonResponse(200, {{"pack", PackJson()}});
  }
  if (path == "/api/pack/install" || path == "/api/pack/bundled" || path == "/api/pack/undo") {
    return ChangeHud(request.body, path);
  }
  return std::nullopt;
}

json PackRoutes::PackJson() const {
  const TriedPack* tried = packs_.Tried();
  if (tried == nullptr) return nullptr;
  const PackReading& reading = tried->Reading();
  const PackTrial& trial = tried->Trial();
  json answer = {{"layout", reading.HasLayout()},        {"look", reading.HasLook()},
                 {"part", NameOf(tried->Part())},        {"ownLayout", tried->ShowsItsLayout()},
                 {"notInstalled", reading.notInstalled}, {"undecodable", trial.undecodable},
                 {"installable", trial.Installable()},   {"check", CheckJson(trial.check)}};
  // The values the stage draws while the pack's settings are shown: the page shows them too.
  if (tried->ShowsItsLayout()) {
    answer["values"] = ShownValuesOf(ReadSettings(SettingsFileIn(tried->StagedGame())));
  }
  if (reading.preview) {
    answer["preview"] =
        Base64({reinterpret_cast<const char*>(reading.preview->data()), reading.preview->size()});
  }
  return answer;
}

ApiResponse PackRoutes::TryPack(const std::string& body) {
  PackReading reading = ReadPack(BytesOf(body));
  if (reading.Refused()) {  // the pack tried before is not shown beside a refusal
    packs_.Forget();
    return JsonResponse(422, {{"error", RefusalMessage(reading.refusals, "nothing was tried")},
                              {"refusals", RefusalsJson(reading.refusals)},
                              {"pack", nullptr}});
  }
  packs_.Try(BytesOf(body), std::move(reading));
  return JsonResponse(200, {{"pack", PackJson()}});
}

// An install, an undo or the bundled HUD: the game folder changes, and the answer holds the
// settings read again and what changed ("done"), which the page tells in its words. A refusal
// changes nothing; a game folder this program may not write is told as a save tells it, with the
// pack to put in place by hand. A layout that would leave the player without widgets is refused
// (409) naming them ("lost"), until the page sends the player's word ("anyway": true).
ApiResponse PackRoutes::ChangeHud(const std::string& body, std::string_view path) {
  const json root = ParseBody(body);
  json done = json::object();
  try {
    if (path == "/api/pack/undo") {
      const PackUndo undo = packs_.UndoInstall();
      done = {{"restored", undo.restored},
              {"removed", undo.removed},
              {"backup", Utf8Of(undo.backup.filename())}};
    } else {
      const PackPart part = ReadPackPart(root);
      const bool bundled = path == "/api/pack/bundled";
      const bool anyway = ReadAnyway(root);
      if (!bundled) TriedOrRefused(packs_);
      const PackInstall install = bundled ? packs_.InstallBundled(part)
                                          : packs_.InstallTried(part, anyway);
      done = {{"written", install.written},
              {"changed", install.changed},
              {"notInstalled", install.notInstalled},
              {"backup", Utf8Of(install.backup.filename())},
              {"warnings", install.warnings}};
    }
  } catch (const HudNotWritable& error) {
    json answer = {{"error", error.what()}, {"notWritable", true}};
    if (path == "/api/pack/bundled") {  // a tried pack's file the player has already
      const std::vector<uint8_t> pack = BundledHudPack();
      answer["download"] = {
          {"name", "Velomark HUD.zip"},
          {"base64", Base64({reinterpret_cast<const char*>(pack.data()), pack.size()})}};
    }
    return JsonResponse(403, answer);
  } catch (const HudWouldBeLost& refusal) {  // nothing was installed: the page asks the player
    return JsonResponse(
        409, {{"error", refusal.what()},
              {"lost", LostJson(refusal)},
              {"otherScreen", refusal.otherScreen ? json(*refusal.otherScreen) : json(nullptr)},
              {"askAnyway", true}});
  } catch (const SimError& error) {
    return JsonResponse(422, {{"error", error.what()}});
  }
  json answer = SettingsAnswer(session_, PackJson(), "");
  answer["done"] = std::move(done);
  return JsonResponse(200, answer);
}

ApiResponse PackRoutes::SharePack(const std::string& body) {
  const SharingWords words = ReadSharingWords(ParseBody(body));
  const std::vector<uint8_t> pack = packs_.ExportHud(words.name, words.author);
  const std::string name = (words.name.empty() ? std::string("Velomark HUD") : words.name) + ".zip";
  return JsonResponse(
      200, {{"download",
             {{"name", name},
              {"base64", Base64({reinterpret_cast<const char*>(pack.data()), pack.size()})}}}});
}
