#include "sim/editor/editor_api.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/editor/editor_words.h"
#include "sim/editor/json_depth.h"
#include "sim/editor/request_text.h"
#include "sim/editor/web_files.h"
#include "sim/play/screen_size.h"
#include "sim/play/sim_error.h"
#include "sim/utf8_path.h"

namespace {

using json = nlohmann::json;

constexpr size_t kMaxValueLength = 1024;
// The page's bodies nest two deep ({"game": {...}}); a little room over that.
constexpr size_t kMaxJsonDepth = 4;
constexpr int64_t kMaxMoneyChange = 1'000'000'000;
// Enough main-loop calls for the balance to reach any money from any other: each call moves it
// by 1/150 of the distance and one unit more.
constexpr int kSettleCalls = 4000;
constexpr std::string_view kTokenPlaceholder = "@TOKEN@";
// The page's screen size fields take what the command line and scenarios take.
constexpr std::string_view kMaxScreenSidePlaceholder = "@MAX_SCREEN_SIDE@";

// A request the editor refuses, with the words for the player.
struct Refused {
  unsigned status;
  std::string words;
};

// Texts from outside (a path, a request) may hold bytes that are not UTF-8: the answer shows them
// as U+FFFD rather than failing.
ApiResponse JsonResponse(unsigned status, const json& body) {
  return {status, "application/json; charset=utf-8",
          body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned difference = 0;  // the time taken does not tell how much of a token was right
  for (size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  }
  return difference == 0;
}

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{static_cast<uint8_t>(bytes[i])} << 16) |
                       (uint32_t{static_cast<uint8_t>(bytes[i + 1])} << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[n >> 18];
    out += kDigits[(n >> 12) & 63];
    out += kDigits[(n >> 6) & 63];
    out += kDigits[n & 63];
  }
  if (i < bytes.size()) {
    uint32_t n = uint32_t{static_cast<uint8_t>(bytes[i])} << 16;
    if (i + 1 < bytes.size()) n |= uint32_t{static_cast<uint8_t>(bytes[i + 1])} << 8;
    out += kDigits[n >> 18];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

const char* KindName(SettingKind kind) {
  switch (kind) {
    case SettingKind::kSwitch: return "switch";
    case SettingKind::kNumber: return "number";
    case SettingKind::kColour: return "colour";
  }
  return "";
}

// The check in every answer: its problems, their counts, and the widgets its layout warnings
// concern, named as the preview's boxes are ("flagged").
json CheckJson(const SettingsCheck& check) {
  return {{"problems", check.problems},
          {"errors", check.errors},
          {"warnings", check.warnings},
          {"flagged", check.flagged}};
}

json ParseBody(const std::string& body) {
  if (JsonNestsDeeperThan(body, kMaxJsonDepth)) {
    throw Refused{
        400, "the request body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  }
  json root = json::parse(body, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    throw Refused{400, "the request body must be a JSON object"};
  }
  return root;
}

// The values of the request, each a known key with a value of one line.
std::vector<SettingText> ReadValues(const json& root) {
  std::vector<SettingText> values;
  if (!root.contains("values")) return values;
  const json& given = root["values"];
  if (!given.is_object()) throw Refused{400, "\"values\" must be an object of strings"};
  for (const auto& [name, value] : given.items()) {
    const size_t dot = name.find('.');
    const SettingText* known = nullptr;
    for (const SettingText& key : EditorKeys()) {
      if (dot != std::string::npos && name.compare(0, dot, key.section) == 0 &&
          name.compare(dot + 1, std::string::npos, key.key) == 0 && dot == key.section.size()) {
        known = &key;
      }
    }
    if (known == nullptr) throw Refused{400, "unknown setting " + QuotedRequestText(name)};
    if (!value.is_string()) throw Refused{400, name + ": the value must be a string"};
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > kMaxValueLength) {
      throw Refused{400, name + ": the value is longer than " + std::to_string(kMaxValueLength) +
                             " characters"};
    }
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) {
        throw Refused{400, name + ": a value must be one line without control characters"};
      }
    }
    values.push_back({known->section, known->key, text});
  }
  return values;
}

int64_t WholeNumber(const json& value, const std::string& what, int64_t low, int64_t high) {
  if (!value.is_number_integer()) throw Refused{400, what + " must be a whole number"};
  const int64_t number = value.is_number_unsigned()
                             ? static_cast<int64_t>(std::min<uint64_t>(
                                   value.get<uint64_t>(), std::numeric_limits<int64_t>::max()))
                             : value.get<int64_t>();
  if (number < low || number > high) {
    throw Refused{400,
                  what + " must be from " + std::to_string(low) + " to " + std::to_string(high)};
  }
  return number;
}

// The preview's game: the state of "game" at the given screen size, the money first at
// money - moneyChange and then at money, so that the change indicator shows; the balance is
// given the calls it needs to reach the money, and then one frame is drawn.
Scenario PreviewScenario(const json& root) {
  json game = root.value("game", json::object());
  if (!game.is_object()) throw Refused{400, "\"game\" must be an object"};
  const json screen = root.value("screen", json::array({640, 448}));
  if (!screen.is_array() || screen.size() != 2) {
    throw Refused{400, "\"screen\" must be [width, height]"};
  }
  WholeNumber(screen[0], "the screen width", 1, kMaxScreenSide);
  WholeNumber(screen[1], "the screen height", 1, kMaxScreenSide);
  const int64_t change = WholeNumber(root.value("moneyChange", json(0)), "moneyChange",
                                     -kMaxMoneyChange, kMaxMoneyChange);
  const int64_t money = WholeNumber(game.value("money", json(0)), "the money",
                                    std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max());
  const int64_t before = money - change;
  if (before < std::numeric_limits<int32_t>::min() ||
      before > std::numeric_limits<int32_t>::max()) {
    throw Refused{400, "the money before the change is out of range"};
  }
  game["money"] = before;
  game.erase("screen");
  const json scenario = {{"screen", screen},
                         {"game", game},
                         {"steps", json::array({{{"at", 0}, {"mainLoop", kSettleCalls}},
                                                {{"at", 0},
                                                 {"set", {{"money", money}}},
                                                 {"mainLoop", kSettleCalls},
                                                 {"present", 1}}})}};
  try {
    return ParseScenario(scenario.dump());
  } catch (const SimError& error) {
    throw Refused{400, std::string("the game state: ") + error.what()};
  }
}

}  // namespace

ApiResponse ErrorResponse(unsigned status, const std::string& words) {
  return JsonResponse(status, {{"error", words}});
}

EditorApi::EditorApi(EditorSession& session, uint16_t port, std::string token)
    : session_(session), token_(std::move(token)) {
  const std::string number = std::to_string(port);
  hosts_[0] = std::string("127.0.0.1:").append(number);
  hosts_[1] = std::string("localhost:").append(number);
  for (size_t i = 0; i < 2; ++i) origins_[i] = std::string("http://").append(hosts_[i]);
}

ApiResponse EditorApi::Handle(const ApiRequest& request) {
  // Names compare without regard to case; "localhost" is the only name besides the address.
  const std::string host = LowerCase(request.host);
  if (host != hosts_[0] && host != hosts_[1]) {
    std::string words = "this editor answers only at ";
    words.append(hosts_[0]).append(" or ").append(hosts_[1]).append(", not at ");
    return ErrorResponse(403, words.append(QuotedRequestText(request.host)));
  }
  std::string_view path = request.target;
  path = path.substr(0, path.find('?'));
  if (path.rfind("/api/", 0) != 0) {
    if (request.method != "GET") {
      return ErrorResponse(405, "only GET is allowed here");
    }
    const WebFile* file = FindWebFile(path == "/" ? "/index.html" : path);
    if (file == nullptr) return ErrorResponse(404, "no such page: " + QuotedRequestText(path));
    std::string body(file->contents);
    ReplaceAll(body, kTokenPlaceholder, token_);
    ReplaceAll(body, kMaxScreenSidePlaceholder, std::to_string(kMaxScreenSide));
    return {200, std::string(file->contentType), std::move(body)};
  }
  if (!SameText(request.token, token_)) {
    return ErrorResponse(403,
                         "the request lacks this run's token: use the page the editor "
                         "opened");
  }
  const bool changes = request.method == "POST";
  if (!changes && request.method != "GET") {
    return ErrorResponse(405, QuotedRequestText(request.method) + " is not allowed here");
  }
  if (changes) {
    const std::string origin = LowerCase(request.origin);
    if (origin != origins_[0] && origin != origins_[1]) {
      return ErrorResponse(403, "a change must come from the editor's own page, not from " +
                                    QuotedRequestText(request.origin));
    }
    if (request.contentType.rfind("application/json", 0) != 0) {
      return ErrorResponse(415, "the request body must be application/json");
    }
  }
  try {
    if (path == "/api/settings" && !changes) return Settings();
    if (path == "/api/reload" && changes) {
      ParseBody(request.body);
      session_.Reload();
      return Settings("reloaded " + Utf8Of(session_.SettingsPath()));
    }
    if (path == "/api/preview" && changes) return Preview(request.body);
    if (path == "/api/save" && changes) return Save(request.body);
  } catch (const Refused& refused) {
    return ErrorResponse(refused.status, refused.words);
  } catch (const SimError& error) {
    return ErrorResponse(500, error.what());
  } catch (const std::exception& error) {
    return ErrorResponse(500, std::string("the editor failed: ") + error.what());
  }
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
  body["values"] = std::move(values);
  body["message"] = intro;
  return JsonResponse(200, body);
}

ApiResponse EditorApi::Preview(const std::string& body) {
  const json root = ParseBody(body);
  const std::vector<SettingText> values = ReadValues(root);
  const Scenario scenario = PreviewScenario(root);
  const bool changeShown = root.value("moneyChange", json(0)) != json(0);
  const ::Preview preview = session_.Render(session_.EditedText(values), scenario, changeShown);
  json widgets = json::array();
  for (const WidgetBox& box : preview.widgets) {
    widgets.push_back(
        {{"name", box.name}, {"x0", box.x0}, {"y0", box.y0}, {"x1", box.x1}, {"y1", box.y1}});
  }
  json pieces = json::array();
  for (const FramePiece& piece : preview.pieces) {
    pieces.push_back({{"x", piece.x},
                      {"y", piece.y},
                      {"width", piece.width},
                      {"height", piece.height},
                      {"png", Base64(piece.png)}});
  }
  json answer = CheckJson(preview.check);
  answer["pieces"] = std::move(pieces);
  answer["width"] = preview.width;
  answer["height"] = preview.height;
  answer["widgets"] = std::move(widgets);
  return JsonResponse(200, answer);
}

ApiResponse EditorApi::Save(const std::string& body) {
  const json root = ParseBody(body);
  const std::vector<SettingText> values = ReadValues(root);
  const json accept = root.value("acceptErrors", json(false));
  if (!accept.is_boolean()) throw Refused{400, "\"acceptErrors\" must be true or false"};
  const SaveResult result = session_.Save(values, accept.get<bool>());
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
  switch (result.outcome) {
    case SaveOutcome::kChangedOnDisk: return JsonResponse(409, answer);
    case SaveOutcome::kHasErrors: return JsonResponse(422, answer);
    case SaveOutcome::kReadOnly:
    case SaveOutcome::kNoRights: return JsonResponse(403, answer);
    default: return JsonResponse(500, answer);
  }
}
