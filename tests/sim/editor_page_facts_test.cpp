// What the editor tells its page of the plug-in: the widgets in drawing order with the keys that
// size each, the canvas, the weapons it offers, each named by what the plug-in shows for it, and
// the game state's fields. The names, the fields' scales and the reloading switch are checked
// against what the module itself draws.
#ifndef _WIN32

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>
#  include <nlohmann/json.hpp>

#  include <map>
#  include <set>
#  include <string>
#  include <vector>

#  include "sim/play/scenario.h"

#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

using json = nlohmann::json;

class EditorPageFactsTest : public SimToolTest {
 protected:
  // The page's facts as the editor sends them with the settings; the page's game state of its
  // first preview into firstGame and that preview's answer into firstPreview, when given.
  json Facts(json* firstGame = nullptr, Answer* firstPreview = nullptr) {
    EditorProcess editor;
    std::string error;
    EXPECT_TRUE(editor.Start(MakeGameDir(SettingsFile::Complete(), "editor-game"), error)) << error;
    const Answer answer = editor.Send(editor.GetApi("/api/settings"));
    EXPECT_EQ(answer.status, 200);
    if (firstGame != nullptr) {
      const std::string page = editor.Send(editor.Get("/")).Body();
      const std::string start = R"(<script type="application/json" id="first-game">)";
      const size_t from = page.find(start);
      EXPECT_NE(from, std::string::npos) << "the page holds no first game state";
      if (from != std::string::npos) {
        const size_t at = from + start.size();
        *firstGame = json::parse(page.substr(at, page.find("</script>", at) - at));
        *firstPreview = editor.Send(editor.Post("/api/preview", firstGame->dump()));
      }
    }
    editor.Stop();
    return json::parse(answer.Body()).at("page");
  }
};

// A game field by its key; null when there is none.
json GameField(const json& facts, const std::string& key) {
  for (const json& field : facts.at("gameFields")) {
    if (field.at("key") == key) return field;
  }
  ADD_FAILURE() << "no game field for " << key;
  return nullptr;
}

TEST_F(EditorPageFactsTest, WidgetsInDrawingOrderWithTheKeysThatSizeThem) {
  const json facts = Facts();
  EXPECT_EQ(facts.at("canvas"), json({640, 448}));
  EXPECT_EQ(facts.at("widgets"), json::parse(R"([
      {"name": "RadarBar", "size": ["fWidth", "fHeight"], "pieces": false},
      {"name": "Money", "size": ["fLetterWidth", "fLetterHeight"], "pieces": true},
      {"name": "Ammo", "size": ["fLetterWidth", "fLetterHeight"], "pieces": true},
      {"name": "Crosshair", "size": ["fWidth", "fHeight"], "pieces": false},
      {"name": "Star", "size": ["fWidth", "fHeight"], "pieces": true}])"));
}

// Each weapon played with the money off and the crosshair aimed: the ammo's letters count what
// the label says (none, the total's three, or the clip's two and the rest's two) and the
// crosshair's texture is the one it names.
TEST_F(EditorPageFactsTest, EachWeaponIsNamedByWhatTheModuleDraws) {
  const json weapons = Facts().at("weapons");
  ASSERT_GE(weapons.size(), 4u);
  const SettingsFile settings = SettingsFile::Complete()
                                    .Set("Components", "bMoney", "false")
                                    .Set("Components", "bRadarBar", "false")
                                    .Set("Components", "bStar", "false");
  for (const json& weapon : weapons) {
    const std::string label = weapon.at("label");
    const std::string scenario = R"({"game": {"rightMouse": true, "clip": 30, "total": 120,
        "weaponSlot": )" + std::to_string(weapon.at("slot").get<int>()) +
                                 R"(, "weaponType": )" +
                                 std::to_string(weapon.at("type").get<int>()) +
                                 R"(}, "steps": [{"mainLoop": 1, "present": 1}]})";
    size_t letters = 0;
    std::string crosshair = "no crosshair";
    for (const std::string& draw : LastFrameDraws(TraceOf(settings, scenario))) {
      if (draw.find("\\characters\\") != std::string::npos) ++letters;
      const size_t at = draw.find("\\crosshairs\\");
      if (at != std::string::npos) {
        const size_t from = at + std::string("\\crosshairs\\").size();
        crosshair = draw.substr(from, draw.find(' ', from) - from);
      }
    }
    const size_t expected = label.rfind("no ammo shown", 0) == 0 ? 0
                            : label.rfind("total alone", 0) == 0 ? 3
                                                                 : 4;
    EXPECT_EQ(letters, expected) << label;
    if (crosshair == "no crosshair") {
      EXPECT_THAT(label, ::testing::EndsWith("no crosshair"));
    } else {
      EXPECT_THAT(label, ::testing::EndsWith("(" + crosshair + ")"));
    }
  }
}

// The scales the page's fields stop at are the module's: the wanted level that fills the row of
// stars is the row's length (a lower level draws the rest empty), and an oxygen reading of the full
// gauge fills the bar as one above it does, while one below it does not.
TEST_F(EditorPageFactsTest, ScalesAreTheModulesOwn) {
  const json facts = Facts();
  const int stars = GameField(facts, "wanted").at("max");
  const int fullOxygen = GameField(facts, "oxygen").at("max");
  const auto draws = [&](const SettingsFile& settings, const std::string& game) {
    return LastFrameDraws(TraceOf(
        settings, R"({"game": )" + game + R"(, "steps": [{"mainLoop": 1, "present": 1}]})"));
  };
  for (const int level : {1, stars - 1, stars}) {
    EXPECT_EQ(draws(OnlyWidget("bStar"), R"({"wanted": )" + std::to_string(level) + "}").size(),
              static_cast<size_t>(stars))
        << "wanted " << level;
  }
  const auto gauge = [&](int oxygen) {
    return draws(OnlyWidget("bRadarBar"),
                 R"({"oxygenActive": true, "oxygen": )" + std::to_string(oxygen) + "}");
  };
  EXPECT_EQ(gauge(fullOxygen), gauge(fullOxygen + 500));
  EXPECT_NE(gauge(fullOxygen - 40), gauge(fullOxygen));
}

// The reloading switch sets the weapon's state: each state it shows as on draws the crosshair in
// the reload colour, and off (0) in the ready colour.
TEST_F(EditorPageFactsTest, ReloadingSwitchSetsTheStatesTheCrosshairReloadsIn) {
  const json reloading = GameField(Facts(), "weaponState");
  ASSERT_EQ(reloading.at("kind"), "switch");
  const auto colour = [&](int state) {
    const std::vector<std::string> draws = LastFrameDraws(
        TraceOf(OnlyWidget("bCrosshair"),
                R"({"game": {"rightMouse": true, "weaponSlot": 4, "weaponState": )" +
                    std::to_string(state) + R"(}, "steps": [{"mainLoop": 1, "present": 1}]})"));
    for (const std::string& draw : draws) {
      if (draw.find("\\crosshairs\\") != std::string::npos) return draw.substr(draw.rfind(' ') + 1);
    }
    return std::string("no crosshair");
  };
  const std::string reload = "0xFFFF4000";  // the complete settings' iReloadColor
  ASSERT_FALSE(reloading.at("on").empty());
  for (const int state : reloading.at("on")) EXPECT_EQ(colour(state), reload) << state;
  EXPECT_EQ(colour(0), "0xFFFFFFFF");  // iReadyColor
}

// Each game field sets a key the scenario reader takes, of its kind (a whole number also sets a
// float; a switch over numbers, a whole number), or the preview's money change; a key it does
// not take would be refused on every preview. The page's first preview, asked for before the
// fields are built, plays their defaults and is drawn.
TEST_F(EditorPageFactsTest, GameFieldsSetKeysTheScenarioReaderTakes) {
  json firstGame;
  Answer firstPreview;
  const json fields = Facts(&firstGame, &firstPreview).at("gameFields");
  std::map<std::string, GameKeyKind> known;
  for (const GameKeyInfo& key : ScenarioGameKeys()) known.emplace(key.name, key.kind);
  std::set<std::string> seen;
  for (const json& field : fields) {
    const std::string key = field.at("key");
    EXPECT_TRUE(seen.insert(key).second) << "two fields for " << key;
    const json& value = field.at("default");
    if (field.contains("min")) {
      EXPECT_LE(field.at("min"), value) << key;
    }
    if (field.contains("max")) {
      EXPECT_GE(field.at("max"), value) << key;
    }
    if (key == "moneyChange") {
      EXPECT_EQ(field.at("kind"), "wholeNumber");
      continue;
    }
    const auto taken = known.find(key);
    ASSERT_NE(taken, known.end())
        << "a game field for " << key
        << ", which the scenario reader's kGameKeys (sim/play/scenario.cpp) does not take";
    const bool overNumbers = field.contains("on");
    const std::vector<GameKeyKind> kinds =
        field.at("kind") == "switch"
            ? std::vector{overNumbers ? GameKeyKind::kWholeNumber : GameKeyKind::kSwitch}
            : std::vector{GameKeyKind::kWholeNumber, GameKeyKind::kFloat};
    EXPECT_THAT(kinds, ::testing::Contains(taken->second)) << key;
  }
  EXPECT_GE(seen.size(), 10u);
  EXPECT_EQ(firstPreview.status, 200) << firstGame << "\n" << firstPreview.text.substr(0, 400);
}

}  // namespace

#endif  // _WIN32
