// The preview's game states as the editor offers them: each snapshot's state is the whole
// timeline's game up to it, with the money change the counter shows then.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "sim/play/preview_states.h"

namespace {

using json = nlohmann::json;

TEST(PreviewStatesTest, EachStateCarriesEveryChangeBeforeIt) {
  const std::vector<PreviewState> states = PreviewStates();
  ASSERT_EQ(states.size(), 12u);
  EXPECT_EQ(states.front().name, "01 money rising");
  EXPECT_EQ(states.back().name, "12 everything at once");

  struct Expected {
    size_t index;
    int64_t moneyChange;
    json game;  // fields the state must hold
  };
  const Expected cases[] = {
      {0, 2500, {{"money", 2500}, {"health", 100}, {"weaponSlot", 0}}},
      {1, -750, {{"money", 1750}}},
      {2, 0, {{"money", 1750}, {"rightMouse", true}, {"weaponSlot", 2}, {"clip", 17}}},
      {6, 0, {{"weaponState", 2}, {"clip", 0}, {"total", 200}, {"weaponSlot", 5}}},
      {7, 0, {{"weaponState", 0}, {"rightMouse", false}, {"wanted", 1}, {"clip", 50}}},
      {10, 0, {{"wanted", 0}, {"oxygenActive", true}, {"oxygen", 1500}}},
      {11,
       250,
       {{"money", 2000},
        {"rightMouse", true},
        {"wanted", 4},
        {"armor", 60},
        {"health", 75},
        {"oxygenActive", true},
        {"weaponSlot", 5},
        {"weaponType", 31}}},
  };
  for (const Expected& expected : cases) {
    const PreviewState& state = states[expected.index];
    const json game = json::parse(state.game);
    EXPECT_EQ(state.moneyChange, expected.moneyChange) << state.name;
    for (const auto& [key, value] : expected.game.items()) {
      EXPECT_EQ(game.value(key, json()), value) << state.name << ": " << key;
    }
  }
}

// Each snapshot's name reaches the scenario whole, led by the size, whatever it holds and
// however the steps are laid out.
TEST(PreviewStatesTest, SizedScenarioKeepsEveryNameWhole) {
  const struct {
    const char* steps;
    std::string name;
  } kCases[] = {
      {R"([{"present": 1, "snapshot": "plain.png"}])", "plain.png"},
      {R"([{"present":1,"snapshot":"tight.png"}])", "tight.png"},
      {R"([{"present": 1, "snapshot"  :  "spaced.png"}])", "spaced.png"},
      {R"([{"present": 1, "snapshot": "say \"cheese\".png"}])", "say \"cheese\".png"},
      {R"([{"present": 1, "snapshot": "back\\slash\\.png"}])", "back\\slash\\.png"},
      {R"([{"present": 1, "snapshot": "a\", \"snapshot\": \"b.png"}])",
       "a\", \"snapshot\": \"b.png"},
  };
  for (const auto& example : kCases) {
    SCOPED_TRACE(example.steps);
    const json scenario = json::parse(PreviewScenarioText({640, 480}, example.steps));
    EXPECT_EQ(scenario["screen"], json({640, 480}));
    EXPECT_EQ(scenario["steps"].size(), 1u);
    EXPECT_EQ(scenario["steps"][0]["snapshot"], "640x480 " + example.name);
  }
}

}  // namespace
