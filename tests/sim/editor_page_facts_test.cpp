// What the editor tells its page of the plug-in: the widgets in drawing order with the keys that
// size each, the canvas, and the weapons it offers, each named by what the plug-in shows for it.
// The names are checked against what the module itself draws for that weapon.
#ifndef _WIN32

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>
#  include <nlohmann/json.hpp>

#  include <fstream>
#  include <regex>
#  include <sstream>
#  include <string>
#  include <vector>

#  include "sim/play/scenario.h"

#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

using json = nlohmann::json;

class EditorPageFactsTest : public SimToolTest {
 protected:
  // The page's facts as the editor sends them with the settings.
  json Facts() {
    EditorProcess editor;
    std::string error;
    EXPECT_TRUE(editor.Start(MakeGameDir(SettingsFile::Complete(), "editor-game"), error)) << error;
    std::string get = editor.Get("/api/settings");
    get.insert(get.find("\r\n\r\n"), "\r\nX-Velomark-Token: " + editor.token);
    const Answer answer = editor.Send(get);
    EXPECT_EQ(answer.status, 200);
    editor.Stop();
    return json::parse(answer.Body()).at("page");
  }
};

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

// The scales the page shows are the module's: the wanted level that fills the row of stars is the
// row's length (a lower level draws the rest empty), and an oxygen reading of the full gauge
// fills the bar as one above it does, while one below it does not.
TEST_F(EditorPageFactsTest, ScalesAreTheModulesOwn) {
  const json facts = Facts();
  const int stars = facts.at("wantedStars");
  const int fullOxygen = facts.at("fullOxygen");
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

// The page's game fields are its own words and ranges, but each sends a key of the game state
// the preview plays; a key the scenario reader does not know would be refused on every preview.
TEST(EditorPageGameFieldsTest, EachFieldSendsAKeyTheScenarioReaderTakes) {
  const std::string page = VELOMARK_SOURCE_DIR "/sim/editor/web/index.html";
  std::ifstream file(page);
  std::stringstream text;
  text << file.rdbuf();
  const std::string html = text.str();
  std::vector<std::string> known;
  for (const GameKeyInfo& key : ScenarioGameKeys()) known.emplace_back(key.name);
  const std::regex field(R"re(data-game="([^"]*)")re");
  int fields = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), field);
       it != std::sregex_iterator(); ++it, ++fields) {
    EXPECT_THAT(known, ::testing::Contains((*it)[1].str()))
        << page << " has a game field for " << (*it)[1]
        << ", which the scenario reader's kGameKeys (sim/play/scenario.cpp) does not take";
  }
  EXPECT_GE(fields, 10) << "no game fields found in " << page;
}

}  // namespace

#endif  // _WIN32
