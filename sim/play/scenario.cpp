// Reads a scenario (scenario.h) from its JSON text; every error names its place in the text.
//
// Sections: the game keys; reading one value (whole numbers, switches, floats, the screen);
// reading the game changes and the steps; applying changes and the public readers.
#include "sim/play/scenario.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <type_traits>

#include "sim/base/utf8_path.h"
#include "sim/play/json_number.h"
#include "sim/play/screen_size.h"
#include "sim/play/sim_error.h"

namespace {

using json = nlohmann::json;

// A pointer to a GameState member of type T, so one table entry names both the member a key sets
// and, by its type, how the key's value is read.
template <typename T>
using Member = T GameState::*;

struct GameKey {
  std::string_view name;
  // The alternative held picks the reader: true or false, a whole number within int32_t or
  // uint32_t, or a float.
  std::variant<Member<bool>, Member<int32_t>, Member<uint32_t>, Member<float>> field;
};

// Every key of the game state a scenario can set, except "screen", which sets two members.
constexpr GameKey kGameKeys[] = {
    {"game", &GameState::game},
    {"systemState", &GameState::systemState},
    {"clientInitialized", &GameState::clientInitialized},
    {"canDraw", &GameState::canDraw},
    {"chatWord", &GameState::chatWord},
    {"menuActive", &GameState::menuActive},
    {"rightMouse", &GameState::rightMouse},
    {"ped", &GameState::ped},
    {"health", &GameState::health},
    {"armor", &GameState::armor},
    {"oxygen", &GameState::oxygen},
    {"oxygenActive", &GameState::oxygenActive},
    {"money", &GameState::money},
    {"wanted", &GameState::wanted},
    {"weaponSlot", &GameState::weaponSlot},
    {"weapon", &GameState::weapon},
    {"weaponType", &GameState::weaponType},
    {"weaponState", &GameState::weaponState},
    {"clip", &GameState::clip},
    {"total", &GameState::total},
};
// Not in kGameKeys because it sets screenWidth and screenHeight together, through ReadScreen.
constexpr std::string_view kScreenKey = "screen";

// Marked noreturn so that readers such as ReadFloat can end with a call to it and no return.
[[noreturn]] void Fail(const std::string& message) { throw SimError(message); }

// Builds the place a message names: ("", "steps") gives "steps", ("steps[2]", "set") gives
// "steps[2].set".
std::string MemberPath(const std::string& path, std::string_view key) {
  std::string member = path;
  if (!member.empty()) member += '.';
  member += key;
  return member;
}

void RequireObject(const json& value, const std::string& path) {
  if (!value.is_object()) Fail(path + " must be a JSON object {...}, not " + FoundJson(value));
}

// Fails on the first key not listed, naming it with its path.
void RequireKnownKeys(const json& object, const std::string& path,
                      std::initializer_list<std::string_view> known) {
  for (const auto& item : object.items()) {
    bool isKnown = false;
    for (std::string_view key : known) isKnown = isKnown || key == item.key();
    if (!isKnown) Fail("unknown key " + MemberPath(path, item.key()));
  }
}

bool ReadBool(const json& value, const std::string& path) {
  if (!value.is_boolean()) Fail(path + " must be true or false, not " + FoundJson(value));
  return value.get<bool>();
}

float ReadFloat(const json& value, const std::string& path) {
  if (value.is_number()) {
    const auto number = value.get<double>();
    // A finite number past FLT_MAX fails here rather than turning into infinity in the cast: 1e39
    // fails, while 1e38 passes and is rounded to the nearest float.
    if (std::isfinite(number) && std::fabs(number) > FLT_MAX) {
      Fail(path + " is too large for a float: " + FoundJson(value));
    }
    return static_cast<float>(number);
  }
  if (value.is_string()) {
    // Values JSON cannot write as numbers; "-0" because a JSON -0 reads as the integer 0.
    const auto& text = value.get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    if (text == "-0") return -0.0f;
  }
  Fail(path + " must be a number or one of \"nan\", \"inf\", \"-inf\", \"-0\", not " +
       FoundJson(value));
}

template <typename T>
T ReadFieldValue(const json& value, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    return ReadBool(value, path);
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadFloat(value, path);
  } else {
    // Bounded by T's own limits, so the cast never truncates: an int32_t member refuses 2147483648
    // in ReadWholeNumber.
    return static_cast<T>(
        ReadWholeNumber(value, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
}

void ReadScreen(const json& value, const std::string& path, std::vector<GameChange>& changes) {
  // Reads value[index] on a const object, so it is only called after the array and length check
  // below.
  const auto side = [&](size_t index) -> std::optional<int32_t> {
    const std::optional<int64_t> number = JsonWholeNumber(value[index]);
    if (!number || !IsScreenSide(*number)) return std::nullopt;
    return static_cast<int32_t>(*number);
  };
  std::optional<int32_t> width;
  std::optional<int32_t> height;
  // Any other shape leaves both empty and ends in the one message below.
  if (value.is_array() && value.size() == 2) {
    width = side(0);
    height = side(1);
  }
  // One message for a wrong type, a wrong length or a bad side alike.
  if (!width || !height) {
    Fail(path + " must be [width, height], each a whole number from 1 to " +
         std::to_string(kMaxScreenSide) + ", not " + FoundJson(value));
  }
  // Width then height, in the same list as the other changes, so a later change to the screen
  // overrides this one when applied.
  changes.emplace_back(FieldChange<int32_t>{&GameState::screenWidth, *width});
  changes.emplace_back(FieldChange<int32_t>{&GameState::screenHeight, *height});
}

// A "game" or "set" object: the changes it makes, in the order of the keys.
std::vector<GameChange> ReadGameChanges(const json& object, const std::string& path) {
  RequireObject(object, path);
  std::vector<GameChange> changes;
  // nlohmann::json's default object walks its keys in sorted order, so the changes come in that
  // order; as no two keys set the same member, the order does not change the result.
  for (const auto& item : object.items()) {
    const std::string keyPath = MemberPath(path, item.key());
    if (item.key() == kScreenKey) {
      ReadScreen(item.value(), keyPath, changes);
      continue;
    }
    const GameKey* known = nullptr;
    // Names in the table are distinct, so at most one entry matches.
    for (const GameKey& key : kGameKeys) {
      if (key.name == item.key()) known = &key;
    }
    if (known == nullptr) Fail("unknown key " + keyPath);
    // The variant's alternative fixes the member's type; the value is read with that type's reader
    // and wrapped as a change of that type.
    changes.push_back(std::visit(
        [&](auto field) -> GameChange {
          using Value = std::remove_reference_t<decltype(std::declval<GameState&>().*field)>;
          return FieldChange<Value>{field, ReadFieldValue<Value>(item.value(), keyPath)};
        },
        known->field));
  }
  return changes;
}

bool IsPlainPngName(const std::string& name) {
  // More than four characters, so ".png" alone is refused, and no leading dot.
  if (name.size() <= 4 || name.front() == '.') return false;
  for (char c : name) {
    // Separators of either system and a drive colon would leave the output folder.
    if (c == '/' || c == '\\' || c == ':') return false;
  }
  std::string extension = name.substr(name.size() - 4);
  // The extension is compared without case: "A.PNG" passes, "a.png.txt" fails.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

ScenarioStep ReadStep(const json& object, const std::string& path, uint32_t previousAt) {
  RequireObject(object, path);
  RequireKnownKeys(object, path, {"at", "set", "mainLoop", "present", "snapshot"});
  ScenarioStep step;
  // A step without "at" takes the time of the step before; the first one starts at 0.
  step.at = previousAt;
  if (object.contains("at")) {
    step.at = static_cast<uint32_t>(
        ReadWholeNumber(object["at"], path + ".at", 0, std::numeric_limits<uint32_t>::max()));
    // Equal times pass; only a decrease fails, e.g. 400 after 500.
    if (step.at < previousAt) {
      Fail(path + ".at is " + std::to_string(step.at) + ", earlier than the " +
           std::to_string(previousAt) + " of the step before; \"at\" must never decrease");
    }
  }
  if (object.contains("set")) step.set = ReadGameChanges(object["set"], path + ".set");
  // Counts are bounded to int32_t's range so the casts below cannot overflow.
  constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
  if (object.contains("mainLoop")) {
    step.mainLoopCalls =
        static_cast<int32_t>(ReadWholeNumber(object["mainLoop"], path + ".mainLoop", 0, kMaxCount));
  }
  if (object.contains("present")) {
    step.presentCalls =
        static_cast<int32_t>(ReadWholeNumber(object["present"], path + ".present", 0, kMaxCount));
  }
  if (object.contains("snapshot")) {
    const json& name = object["snapshot"];
    if (!name.is_string() || !IsPlainPngName(name.get<std::string>())) {
      Fail(path + ".snapshot must be a file name ending in .png, without folders, not " +
           FoundJson(name));
    }
    step.snapshot = name.get<std::string>();
  }
  return step;
}

json ParseJson(std::string_view text) {
  try {
    // Comments are allowed in the scenario text, though plain JSON has none.
    return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                       /*ignore_comments=*/true);
  } catch (const json::parse_error& error) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
    const std::string message = error.what();
    // Keeps the message from "at line " on, dropping the exception's prefix; without it the whole
    // message stays.
    const size_t where = message.find("at line ");
    Fail("invalid JSON " + (where == std::string::npos ? message : message.substr(where)));
  }
}

}  // namespace

// Changes apply in list order, so a later change to the same member wins; that is how a "screen"
// inside "game" overrides the top-level one.
void Apply(const std::vector<GameChange>& changes, GameState& state) {
  for (const GameChange& change : changes) {
    std::visit([&](const auto& fieldChange) { state.*fieldChange.field = fieldChange.value; },
               change);
  }
}

std::vector<GameKeyInfo> ScenarioGameKeys() {
  std::vector<GameKeyInfo> keys;
  for (const GameKey& key : kGameKeys) {
    // The kind follows the member's type: bool is a switch, float a float, and both int32_t and
    // uint32_t whole numbers.
    const GameKeyKind kind = std::holds_alternative<Member<bool>>(key.field) ? GameKeyKind::kSwitch
                             : std::holds_alternative<Member<float>>(key.field)
                                 ? GameKeyKind::kFloat
                                 : GameKeyKind::kWholeNumber;
    keys.push_back({key.name, kind});
  }
  // "screen" comes last, after the table's keys in their order.
  keys.push_back({kScreenKey, GameKeyKind::kScreen});
  return keys;
}

bool Scenario::TakesSnapshots() const {
  for (const ScenarioStep& step : steps) {
    if (!step.snapshot.empty()) return true;
  }
  return false;
}

Scenario ParseScenario(std::string_view text) {
  const json root = ParseJson(text);
  if (!root.is_object()) Fail("the scenario must be a JSON object {...}, not " + FoundJson(root));
  // The empty path makes each unknown key name itself alone, e.g. "unknown key steps2".
  RequireKnownKeys(root, "", {"screen", "tickStart", "game", "steps"});

  Scenario scenario;
  // The top-level screen goes into the initial changes first.
  if (root.contains("screen")) ReadScreen(root["screen"], "screen", scenario.initial);
  if (root.contains("tickStart")) {
    scenario.tickStart = static_cast<uint32_t>(
        ReadWholeNumber(root["tickStart"], "tickStart", 0, std::numeric_limits<uint32_t>::max()));
  }
  // After the top-level screen, so that a "screen" inside "game" has the last word.
  if (root.contains("game")) {
    const std::vector<GameChange> game = ReadGameChanges(root["game"], "game");
    scenario.initial.insert(scenario.initial.end(), game.begin(), game.end());
  }
  if (root.contains("steps")) {
    const json& steps = root["steps"];
    if (!steps.is_array()) Fail("steps must be a JSON array [...], not " + FoundJson(steps));
    // Starts at 0, so the first step's "at" may be any value in range.
    uint32_t previousAt = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      scenario.steps.push_back(ReadStep(steps[i], "steps[" + std::to_string(i) + "]", previousAt));
      previousAt = scenario.steps.back().at;
    }
  }
  return scenario;
}

Scenario LoadScenarioFile(const std::filesystem::path& file) {
  const std::string name = Utf8Of(file);
  std::error_code error;
  // Checked first so a folder gets its own message rather than a read failure.
  if (std::filesystem::is_directory(file, error)) {
    throw SimError(name + ": is a folder, not a scenario file");
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    throw SimError(name + (std::filesystem::exists(file, error) ? ": cannot be read"
                                                                : ": no such scenario file"));
  }
  std::ostringstream text;
  text << stream.rdbuf();
  // An empty file reads as empty text here and then fails as invalid JSON.
  if (stream.bad()) throw SimError(name + ": cannot be read");
  try {
    return ParseScenario(text.str());
  } catch (const SimError& failure) {
    // Leads each parse error with the file's name, e.g. "a.json: steps[1].at is 400, earlier than
    // ...".
    throw SimError(name + ": " + failure.what());
  }
}
