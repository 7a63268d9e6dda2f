// Which widget made each draw (sim/play/widget_draws.h), against a way of telling them apart that
// shares nothing with it: the same game played once per widget with every other widget switched
// off in the settings, so that each of those frames holds one widget's draws alone. The game
// states are the editor's presets and random ones, read as the editor reads a preview request
// (sim/editor/request_body.h), so the money's change shows exactly when the state says so.
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/settings_table.h"
#include "sim/base/scratch_folder.h"
#include "sim/editor/request_body.h"
#include "sim/play/png_files.h"
#include "sim/play/preview_states.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/widget_draws.h"
#include "tests/settings_file.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// At 640 × 448 one canvas unit is one pixel: the money's change moves the ammo down by its
// fYOffset of the test settings (tests/settings_file.cpp).
constexpr int32_t kAmmoMoveWhileChange = 20;

// The draw as the frame drew it, whoever drew it.
struct Drawn {
  bool glyph;
  int32_t x, y, w, h;
  uint32_t color;
  bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* out) {
  *out << (d.glyph ? "glyph " : "draw ") << d.x << "," << d.y << " " << d.w << "x" << d.h << " #"
       << std::hex << d.color << std::dec;
}

struct Case {
  std::string name;
  json game;
  int64_t moneyChange;
  SettingsFile settings;
};

// The ammo placed where the money's change stands, in its size and its colour for a loss: from
// the glyphs alone the two cannot be told apart.
SettingsFile AmmoOnTheChange() {
  SettingsFile settings = SettingsFile::Complete();
  settings.Set("Ammo", "fY", "60").Set("Ammo", "fLetterWidth", "10");
  settings.Set("Ammo", "fLetterHeight", "14").Set("Ammo", "fLetterOffset", "1.0");
  settings.Set("Ammo", "fXOffset", "0").SetColor("Ammo", "iTotalColor", 0xFFAA0000);
  return settings.SetColor("Ammo", "iClipColor", 0xFFAA0000);
}

bool IsOn(const SettingsFile& settings, Widget widget) {
  return settings.Text().find(std::string(SwitchKeyOf(widget)) + "=true") != std::string::npos;
}

SettingsFile Alone(SettingsFile settings, Widget widget) {
  for (const WidgetRow& other : kWidgets) {
    settings.Set("Components", SwitchKeyOf(other.widget),
                 other.widget == widget ? "true" : "false");
  }
  return settings;
}

int32_t Digits(int64_t value) {
  int32_t digits = 1;
  for (uint64_t rest = value < 0 ? -static_cast<uint64_t>(value) : value; rest >= 10; rest /= 10) {
    ++digits;
  }
  return digits;
}

class WidgetDrawsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(VELOMARK_ASSETS_DIR, folder_.Path() / "game", fs::copy_options::recursive);
    start_ = fs::current_path();
    fs::current_path(folder_.Path() / "game");
  }
  void TearDown() override { fs::current_path(start_); }

  // Takes the glyph's texture away: the plug-in then draws nothing for that glyph.
  void RemoveGlyphTexture(const std::string& file) {
    fs::remove(fs::path("SAMPFUNCS") / "Velomark" / "characters" / file);
    everyGlyphTexture_ = false;
  }

  void Write(const SettingsFile& settings) {
    std::ofstream(fs::path("SAMPFUNCS") / "Velomark" / "Velomark.ini", std::ios::binary)
        << settings.Text();
  }

  static Scenario ScenarioOf(const Case& given) {
    return ReadPreviewGame(
               {{"game", given.game}, {"moneyChange", given.moneyChange}, {"screen", {640, 448}}})
        .scenario;
  }

  // The draws attributed to each widget in the frame with every widget of the settings on.
  // The draws attributed to each widget in the frame with every widget of the settings on; with
  // the money's counts kept in the memo between plays, when one is given.
  std::vector<std::vector<Drawn>> Attributed(const Case& given, MoneyGlyphMemo* memo = nullptr) {
    Write(given.settings);
    if (memo != nullptr) memo->WillRead(given.settings.Text());
    std::vector<std::vector<Drawn>> byWidget(std::size(kWidgets));
    PlayWithWidgetDraws(
        VELOMARK_MODULE_PATH, ScenarioOf(given), nullptr, DecodeTextureQuietly,
        [&](const ScenarioStep&, const std::vector<WidgetDraw>& draws) {
          for (auto& drawn : byWidget) drawn.clear();
          for (const WidgetDraw& d : draws) {
            byWidget[static_cast<int>(d.widget)].push_back({d.glyph, d.x, d.y, d.w, d.h, d.color});
          }
        },
        memo);
    return byWidget;
  }

  // Everything drawn with only this widget on.
  std::vector<Drawn> AloneDraws(const Case& given, Widget widget) {
    Write(Alone(given.settings, widget));
    WidgetDraws frame;
    PlayScenario(VELOMARK_MODULE_PATH, ScenarioOf(given), frame, DecodeTextureQuietly,
                 [](const ScenarioStep&) {});
    std::vector<Drawn> drawn;
    for (const WidgetDraw& d : frame.Draws(0))
      drawn.push_back({d.glyph, d.x, d.y, d.w, d.h, d.color});
    return drawn;
  }

  void ExpectEachWidgetGetsItsOwnDraws(const Case& given, MoneyGlyphMemo* memo = nullptr) {
    SCOPED_TRACE(given.name + ": " + given.game.dump() + ", money change " +
                 std::to_string(given.moneyChange));
    const std::vector<std::vector<Drawn>> attributed = Attributed(given, memo);
    const bool moneyOn = IsOn(given.settings, Widget::kMoney);
    for (const WidgetRow& row : kWidgets) {
      const Widget widget = row.widget;
      SCOPED_TRACE(row.name);
      const std::vector<Drawn>& got = attributed[static_cast<int>(widget)];
      if (!IsOn(given.settings, widget)) {
        EXPECT_THAT(got, ::testing::IsEmpty());
        continue;
      }
      std::vector<Drawn> alone = AloneDraws(given, widget);
      if (widget == Widget::kMoney && everyGlyphTexture_) {
        // The change, its digits and sign, shows exactly when the state has one.
        const int64_t money = given.game.value("money", 0);
        const int32_t balanceGlyphs = Digits(money) + 1 + (money < 0 ? 1 : 0);
        const int32_t changeGlyphs = given.moneyChange != 0 ? Digits(given.moneyChange) + 1 : 0;
        EXPECT_EQ(alone.size(), static_cast<size_t>(balanceGlyphs + changeGlyphs));
      }
      if (widget == Widget::kAmmo && moneyOn && given.moneyChange != 0) {
        for (Drawn& d : alone) d.y += kAmmoMoveWhileChange;
      }
      EXPECT_EQ(got, alone);
    }
  }

 private:
  ScratchFolder folder_{"test"};
  fs::path start_;
  bool everyGlyphTexture_ = true;
};

TEST_F(WidgetDrawsTest, EveryPresetGivesEachWidgetItsOwnDraws) {
  for (const SettingsFile& settings : {SettingsFile::Complete(), AmmoOnTheChange()}) {
    for (const PreviewState& state : PreviewStates()) {
      ExpectEachWidgetGetsItsOwnDraws(
          {state.name, json::parse(state.game), state.moneyChange, settings});
    }
  }
}

// Without the dollar the money's balance has no end mark; without the minus a loss of money
// has none either.
TEST_F(WidgetDrawsTest, MissingGlyphTexturesLeaveEachWidgetItsOwnDraws) {
  for (const char* missing : {"dollar.png", "-.png", "7.png"}) {
    SCOPED_TRACE(std::string("without ") + missing);
    RemoveGlyphTexture(missing);
    for (const PreviewState& state : PreviewStates()) {
      json game = json::parse(state.game);
      game["clip"] = 70;  // a negative reserve below the change, in the preset's weapon
      for (const SettingsFile& settings : {SettingsFile::Complete(), AmmoOnTheChange()}) {
        ExpectEachWidgetGetsItsOwnDraws({state.name, game, state.moneyChange, settings});
      }
    }
  }
}

// The ammo's readouts: none, the total alone, the reserve and the clip, a negative reserve
// (whose minus glyph ends it as a minus ends a loss of money), an empty reserve beside the clip.
const json kWeapons[] = {
    {{"weaponSlot", 0}},
    {{"weaponSlot", 3}, {"weaponType", 25}, {"clip", 2}, {"total", 14}},
    {{"weaponSlot", 4}, {"weaponType", 29}, {"clip", 30}, {"total", 120}},
    {{"weaponSlot", 5}, {"weaponType", 31}, {"clip", 50}, {"total", 7}},
    {{"weaponSlot", 5}, {"weaponType", 31}, {"clip", 9}, {"total", 9}},
};

TEST_F(WidgetDrawsTest, RandomStatesGiveEachWidgetItsOwnDraws) {
  std::mt19937 random(20261213);
  const auto pick = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  for (int round = 0; round < 40; ++round) {
    SettingsFile settings = pick(0, 1) == 0 ? SettingsFile::Complete() : AmmoOnTheChange();
    const int64_t off = pick(0, 3);  // 0: money off, 1: ammo off, else every widget on
    if (off == 0) settings.Set("Components", "bMoney", "false");
    if (off == 1) settings.Set("Components", "bAmmo", "false");
    json game = kWeapons[pick(0, std::size(kWeapons) - 1)];
    const int64_t scale = pick(0, 2) == 0 ? 100 : 1'000'000;
    const int64_t money = pick(-scale, scale);
    game["money"] = money;
    game["rightMouse"] = pick(0, 1) == 1;
    game["wanted"] = pick(0, 6);
    game["armor"] = pick(0, 100);
    const int64_t change = pick(0, 2) == 0 ? 0 : pick(-scale, scale);
    ExpectEachWidgetGetsItsOwnDraws({"round " + std::to_string(round), game, change, settings});
  }
}

// A layout editor's previews one after another, the money's counts kept between them: an edit
// of a widget's section takes them from the memo; an edit that changes them (the money switched
// off or on, its balance, a module that could not start) must play again.
TEST_F(WidgetDrawsTest, KeptMoneyCountsServeOnlyEditsThatCannotChangeThem) {
  const json game = {{"money", 12500}, {"weaponSlot", 4},    {"weaponType", 29}, {"clip", 30},
                     {"total", 120},   {"rightMouse", true}, {"wanted", 2}};
  json richer = game;
  richer["money"] = 3'000'000;
  json poorer = game;
  poorer["money"] = 5;
  struct Preview {
    std::string name;
    json game;
    SettingsFile settings;
    bool starts;  // the module starts with these settings
    bool reused;  // the counts may come from the memo
  };
  const SettingsFile complete = SettingsFile::Complete();
  SettingsFile narrow = complete;
  narrow.Set("Money", "fLetterWidth", "6");
  const auto with = [](SettingsFile settings, const char* section, const char* key,
                       const char* value) { return settings.Set(section, key, value); };
  const Preview previews[] = {
      {"as loaded", game, complete, true, false},
      {"the radar bar moved", game, with(complete, "RadarBar", "fX", "60"), true, true},
      {"the ammo on the change", game, AmmoOnTheChange(), true, true},
      {"the stars sized", game, with(AmmoOnTheChange(), "Star", "fWidth", "30"), true, true},
      {"the money switched off", game, with(complete, "Components", "bMoney", "false"), true,
       false},
      {"the money on again", game, complete, true, false},
      {"the money's letters narrower", game, narrow, true, true},
      {"the money off the screen", game, with(narrow, "Money", "fX", "-4000"), true, true},
      {"a larger balance", richer, narrow, true, false},
      // Its play draws nothing, so nothing it counted may serve the next.
      {"a module that cannot start", poorer, with(complete, "RadarBar", "fX", "left"), false,
       false},
      {"started again", poorer, complete, true, false},
      {"the crosshair moved", poorer, with(complete, "Crosshair", "fX", "300"), true, true},
  };
  MoneyGlyphMemo memo;
  for (const Preview& preview : previews) {
    SCOPED_TRACE(preview.name);
    const Case given{preview.name, preview.game, 300, preview.settings};
    if (preview.starts) {
      ExpectEachWidgetGetsItsOwnDraws(given, &memo);
    } else {
      for (const std::vector<Drawn>& drawn : Attributed(given, &memo)) {
        EXPECT_THAT(drawn, ::testing::IsEmpty()) << preview.name;
      }
    }
    EXPECT_EQ(memo.Reused(), preview.reused) << preview.name;
  }
}

// The memo keeps the money's counts across edits of the widgets' sections, which must therefore
// hold no switch: a switch decides what a widget draws, and belongs in [Components].
TEST_F(WidgetDrawsTest, WidgetsSectionsHoldNoSwitch) {
  struct SwitchSections {
    void Bool(const char* section, const char* key, bool&) {
      for (const WidgetRow& row : kWidgets) {
        EXPECT_STRNE(section, row.name)
            << key << ": a widget's switch in its own section; MoneyGlyphMemo (sim/play/"
            << "widget_draws.h) must then keep that section's lines";
      }
    }
    void Float(const char*, const char*, float&) {}
    void Color(const char*, const char*, ArgbColor&) {}
  } visitor;
  SettingsRecord settings{};
  VisitSettings(settings, visitor);
}

}  // namespace
