#include "sim/editor/game_fields.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_scales.h"
#include "core/weapon_rules.h"

namespace {

using json = nlohmann::json;

constexpr const char* kMoneyChangeKey = "moneyChange";

enum class Kind { kSwitch, kWholeNumber };

struct GameField {
  std::string key;
  std::string label;
  std::string after;  // the words after the field: its unit, what a value shows
  Kind kind = Kind::kWholeNumber;
  int64_t value = 0;  // the default; a switch: 1 on, 0 off
  // Where the field's arrows stop: the readings the game gives, or where the widget's scale ends.
  std::optional<int64_t> min;
  std::optional<int64_t> max;
  std::vector<int32_t> on;  // a switch over a whole number: the values that show it on
  bool asReported = false;  // the weapon as the game reports it
};

GameField WholeNumber(std::string key, std::string label, std::string after, int64_t value,
                      std::optional<int64_t> min, std::optional<int64_t> max = std::nullopt) {
  GameField field;
  field.key = std::move(key);
  field.label = std::move(label);
  field.after = std::move(after);
  field.value = value;
  field.min = min;
  field.max = max;
  return field;
}

GameField Switch(std::string key, std::string label, bool on) {
  GameField field;
  field.key = std::move(key);
  field.label = std::move(label);
  field.kind = Kind::kSwitch;
  field.value = on ? 1 : 0;
  return field;
}

GameField SwitchOver(std::string key, std::string label, const auto& values) {
  GameField field = Switch(std::move(key), std::move(label), false);
  field.on.assign(std::begin(values), std::end(values));
  return field;
}

GameField AsReported(GameField field) {
  field.asReported = true;
  return field;
}

// The fields, in the page's order, with the state they show at first: a weapon with the clip and
// the rest and a crosshair, aimed, a money change shown and two stars. The preview takes any value
// the scenario reader takes, so a field stops its arrows only where the game's readings start
// (none is below 0, but money), and where more shows nothing more on the widget's scale.
std::vector<GameField> GameFields() {
  constexpr int64_t kReadingsStart = 0;
  constexpr std::optional<int64_t> kAny = std::nullopt;
  const std::string fullGauge = std::to_string(std::lround(kFullHealthOrArmor));
  const std::string fullOxygen = std::to_string(kFullOxygen);
  const std::string stars = std::to_string(kWantedStars);
  return {
      WholeNumber("health", "Health", "points (" + fullGauge + " fills the bar)", 75,
                  kReadingsStart),
      WholeNumber("armor", "Armour", "points (0: the bar shows health alone)", 50, kReadingsStart),
      Switch("oxygenActive", "Under water (the bar shows oxygen)", false),
      WholeNumber("oxygen", "Oxygen", "of " + fullOxygen + " (a full gauge)", 2000, kReadingsStart,
                  kFullOxygen),
      WholeNumber("money", "Money", "$", 12500, kAny),
      WholeNumber(kMoneyChangeKey, "Money change", "$ (0: none shown)", 300, kAny),
      AsReported(WholeNumber("weaponSlot", "Slot", "", 4, kReadingsStart)),
      AsReported(WholeNumber("weaponType", "Type", "", 29, kReadingsStart)),
      WholeNumber("clip", "Clip", "rounds", 30, kReadingsStart),
      WholeNumber("total", "In all", "rounds, the clip's included", 120, kReadingsStart),
      Switch("rightMouse", "Aiming (shows the crosshair)", true),
      SwitchOver("weaponState", "Reloading (the crosshair's reload colour)", kReloadingStates),
      WholeNumber("wanted", "Wanted", "stars of " + stars, 2, kReadingsStart, kWantedStars),
      Switch("menuActive", "The game's menu is open", false),
  };
}

// The value the field sends at first: a switch over a whole number sends its first "on" value.
json FirstValue(const GameField& field) {
  if (field.kind == Kind::kWholeNumber) return field.value;
  if (field.on.empty()) return field.value != 0;
  return field.value != 0 ? field.on.front() : 0;
}

}  // namespace

json GameFieldsJson() {
  json fields = json::array();
  for (const GameField& field : GameFields()) {
    const bool isSwitch = field.kind == Kind::kSwitch;
    json row = {{"key", field.key},
                {"label", field.label},
                {"after", field.after},
                {"kind", isSwitch ? "switch" : "wholeNumber"},
                {"default", isSwitch ? json(field.value != 0) : json(field.value)}};
    if (field.min) row["min"] = *field.min;
    if (field.max) row["max"] = *field.max;
    if (!field.on.empty()) row["on"] = field.on;
    if (field.asReported) row["asReported"] = true;
    fields.push_back(std::move(row));
  }
  return fields;
}

json FirstPreviewGameJson() {
  json first = {{"game", json::object()}, {kMoneyChangeKey, 0}};
  for (const GameField& field : GameFields()) {
    if (field.key == kMoneyChangeKey) {
      first[kMoneyChangeKey] = FirstValue(field);
    } else {
      first["game"][field.key] = FirstValue(field);
    }
  }
  return first;
}
