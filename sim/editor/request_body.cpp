/*
 * Checks and converts the editor page's JSON request bodies, turning every bad input into a
 * Refused with status 400 and words for the player. ParseBody runs first: it refuses deep nesting
 * before parsing and refuses anything but an object after. The Read functions then each pull one
 * field from the parsed root, using a default when the field is absent. ReadPreviewGame is the
 * largest: it checks screen, margin and money, then builds a two-step scenario and passes it to
 * ParseScenario.
 */
#include "sim/editor/request_body.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "sim/editor/editor_settings.h"
#include "sim/editor/json_depth.h"
#include "sim/editor/request_text.h"
#include "sim/play/json_number.h"
#include "sim/play/money_settle.h"
#include "sim/play/screen_size.h"
#include "sim/play/sim_error.h"

namespace {

using json = nlohmann::json;

// A limit in bytes, applied to setting values and to the sharing name and author.
constexpr size_t kMaxValueLength = 1024;
// The page's bodies nest two deep ({"game": {...}}); a little room over that.
constexpr size_t kMaxJsonDepth = 4;
// Bounding the change on both sides keeps money minus change far inside int64 for any int32 money.
constexpr int64_t kMaxMoneyChange = 1'000'000'000;

// The editor's key of the name "Section.key", or null.
const SettingText* KnownKey(const std::string& name) {
  // A name matches only when its first dot sits right after an equal section name and the rest
  // equals the key. A name without a dot matches nothing.
  const size_t dot = name.find('.');
  const SettingText* known = nullptr;
  for (const SettingText& key : EditorKeys()) {
    if (dot != std::string::npos && name.compare(0, dot, key.section) == 0 &&
        name.compare(dot + 1, std::string::npos, key.key) == 0 && dot == key.section.size()) {
      known = &key;
    }
  }
  return known;
}

void CheckValueText(const std::string& name, const std::string& text) {
  if (text.size() > kMaxValueLength) {
    throw Refused{400, name + ": the value is longer than " + std::to_string(kMaxValueLength) +
                           " characters"};
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Refuses bytes below 0x20, including tab and newline, and refuses DEL. Bytes from 0x80 up
    // pass, so UTF-8 text survives.
    if (byte < 0x20 || byte == 0x7F) {
      throw Refused{400, name + ": a value must be one line without control characters"};
    }
  }
}

int64_t WholeNumber(const json& value, const std::string& what, int64_t low, int64_t high) {
  try {
    return ReadWholeNumber(value, what, low, high);
  } catch (const SimError& error) {
    // A SimError from the shared number reader becomes a 400 refusal with the same words.
    throw Refused{400, error.what()};
  }
}

}  // namespace

json ParseBody(const std::string& body) {
  // Nesting depth is counted on the raw text first, so a deeply nested body never reaches the
  // recursive parser.
  if (JsonNestsDeeperThan(body, kMaxJsonDepth)) {
    throw Refused{
        400, "the request body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
  }
  // With exceptions off, malformed text gives a discarded value instead of throwing.
  json root = json::parse(body, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    throw Refused{400, "the request body must be a JSON object"};
  }
  return root;
}

std::vector<SettingText> ReadValues(const json& root) {
  std::vector<SettingText> values;
  // An absent "values" gives an empty list, not a refusal.
  if (!root.contains("values")) return values;
  const json& given = root["values"];
  if (!given.is_object()) throw Refused{400, "\"values\" must be an object of strings"};
  for (const auto& [name, value] : given.items()) {
    // The first unknown name, non-string value or bad text refuses the whole body.
    const SettingText* known = KnownKey(name);
    if (known == nullptr) throw Refused{400, "unknown setting " + QuotedRequestText(name)};
    if (!value.is_string()) throw Refused{400, name + ": the value must be a string"};
    const std::string& text = value.get_ref<const std::string&>();
    CheckValueText(name, text);
    values.push_back({known->section, known->key, text});
  }
  return values;
}

PreviewGame ReadPreviewGame(const json& root) {
  json game = root.value("game", json::object());
  if (!game.is_object()) throw Refused{400, "\"game\" must be an object"};
  // The screen defaults to the canvas size. Its sides are only range-checked here, and the array
  // is passed on as given.
  const json screen = root.value("screen", json::array({kCanvasSize.width, kCanvasSize.height}));
  if (!screen.is_array() || screen.size() != 2) {
    throw Refused{400, "\"screen\" must be [width, height]"};
  }
  WholeNumber(screen[0], "the screen width", 1, kMaxScreenSide);
  WholeNumber(screen[1], "the screen height", 1, kMaxScreenSide);
  const json margin = root.value("margin", json::array({0, 0}));
  if (!margin.is_array() || margin.size() != 2) {
    throw Refused{400, "\"margin\" must be [x, y]"};
  }
  const ScreenMargin shownMargin{
      static_cast<int32_t>(WholeNumber(margin[0], "the margin across", 0, kMaxScreenSide)),
      static_cast<int32_t>(WholeNumber(margin[1], "the margin down", 0, kMaxScreenSide))};
  const int64_t change = WholeNumber(root.value("moneyChange", json(0)), "moneyChange",
                                     -kMaxMoneyChange, kMaxMoneyChange);
  const int64_t money = WholeNumber(game.value("money", json(0)), "the money",
                                    std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max());
  // The game starts with the money before the change: money 500 with moneyChange 200 starts at
  // 300, then the second step sets 500. With money near an int32 limit and a large change, the
  // start leaves int32 and is refused.
  const int64_t before = money - change;
  if (before < std::numeric_limits<int32_t>::min() ||
      before > std::numeric_limits<int32_t>::max()) {
    throw Refused{400, "the money before the change is out of range"};
  }
  game["money"] = before;
  // Any "screen" inside game is removed; only the top-level one goes into the scenario.
  game.erase("screen");
  // Step 0 settles the starting money with MainLoopCallsToSettle(before) calls. At
  // kMoneyChangeShownMs + 1 the second step sets the final money, runs the calls for the change
  // and presents once.
  const json scenario = {
      {"screen", screen},
      {"game", game},
      {"steps", json::array({{{"at", 0}, {"mainLoop", MainLoopCallsToSettle(before)}},
                             {{"at", kMoneyChangeShownMs + 1},
                              {"set", {{"money", money}}},
                              {"mainLoop", MainLoopCallsToSettle(change)},
                              {"present", 1}}})}};
  try {
    // Dumping and re-parsing puts the built scenario through ParseScenario's checks; its SimError
    // becomes a 400 prefixed "the game state: ".
    return {ParseScenario(scenario.dump()), shownMargin};
  } catch (const SimError& error) {
    throw Refused{400, std::string("the game state: ") + error.what()};
  }
}

std::optional<std::string> ReadRevision(const json& root, const char* key) {
  if (!root.contains(key)) return std::nullopt;
  const json& revision = root[key];
  // "none", or a size and a checksum.
  constexpr size_t kMaxRevisionLength = 40;
  // Only type and length are checked here. Forty characters hold "none" or up to 20 size digits, a
  // dash and 16 hex digits, which is 37 at most.
  if (!revision.is_string() || revision.get_ref<const std::string&>().size() > kMaxRevisionLength) {
    throw Refused{400, "\"" + std::string(key) + "\" must be a revision the editor gave"};
  }
  return revision.get<std::string>();
}

bool ReadAcceptErrors(const json& root) {
  const json accept = root.value("acceptErrors", json(false));
  if (!accept.is_boolean()) throw Refused{400, "\"acceptErrors\" must be true or false"};
  return accept.get<bool>();
}

bool ReadPackStage(const json& root) {
  const json stage = root.value("stage", json("installed"));
  // An absent stage means the installed HUD; any other value, non-strings included, is refused.
  if (stage == "installed") return false;
  if (stage == "pack") return true;
  throw Refused{400, "\"stage\" must be \"installed\" or \"pack\""};
}

PackPart ReadPackPart(const json& root) {
  const json part = root.value("part", json(NameOf(PackPart::kBoth)));
  if (part.is_string()) {
    // A string that names no part falls through to the refusal.
    if (const std::optional<PackPart> named = PackPartNamed(part.get<std::string>())) return *named;
  }
  std::string names;
  for (const PackPartName& row : kPackPartNames) {
    // Joins the part names with ", " and puts " or " before the last, so three names a, b, c read
    // "a", "b" or "c".
    if (!names.empty()) names += &row == std::end(kPackPartNames) - 1 ? " or " : ", ";
    names.append("\"").append(row.name).append("\"");
  }
  throw Refused{400, "\"part\" must be " + names};
}

SharingWords ReadSharingWords(const json& root) {
  SharingWords words;
  // Name and author default to empty; each must be a string and pass the same one-line and length
  // check as a setting value.
  for (auto [key, text] : {std::pair{"name", &words.name}, std::pair{"author", &words.author}}) {
    const json value = root.value(key, json(""));
    if (!value.is_string()) throw Refused{400, std::string(key) + ": must be a string"};
    *text = value.get<std::string>();
    CheckValueText(key, *text);
  }
  return words;
}
