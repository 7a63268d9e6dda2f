// Each floor makes exactly the host calls the module makes for the same frame, main-loop call or
// settings load, so the floor cannot drift away from what it is the floor of.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/busy_hud.h"
#include "bench/floor.h"
#include "bench/noop_host.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/startup_failure.h"

namespace {

using Calls = std::vector<std::string>;

// The calls one run makes; the host's count must agree with what it wrote down.
Calls CallsOf(void (*run)()) {
  Calls calls;
  const uint64_t before = noop::HostCalls();
  noop::RecordCallsInto(&calls);
  run();
  noop::RecordCallsInto(nullptr);
  EXPECT_EQ(noop::HostCalls() - before, calls.size()) << "a host member that is not counted";
  return calls;
}

// Where two runs of calls part, with the calls just before, for a failure's message.
std::string FirstDifference(const Calls& floor, const Calls& module) {
  size_t at = 0;
  while (at < floor.size() && at < module.size() && floor[at] == module[at]) ++at;
  std::string text = "first difference at call " + std::to_string(at + 1) + ", after:";
  for (size_t i = at > 4 ? at - 4 : 0; i < at; ++i) text += " " + floor[i];
  text += "; floor: " + (at < floor.size() ? floor[at] : "(end)");
  return text + ", module: " + (at < module.size() ? module[at] : "(end)");
}

bool IsDrawingCall(const std::string& call) {
  for (const char* name : {"BeginRender", "EndRender", "DrawBox", "DrawTexture"}) {
    if (call.rfind(name, 0) == 0) return true;
  }
  return false;
}

// The profile lookups a settings load makes: one per key of the settings table, four per colour.
struct LookupCounter {
  size_t lookups = 0;
  void Bool(const char*, const char*, bool&) { ++lookups; }
  void Float(const char*, const char*, float&) { ++lookups; }
  void Color(const char*, const char*, ArgbColor&) { lookups += 4; }
};

size_t SettingsTableLookups() {
  LookupCounter counter;
  SettingsRecord scratch{};
  VisitSettings(scratch, counter);
  return counter.lookups;
}

class FloorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startError = StartBusyHud(); }
  void SetUp() override { ASSERT_EQ(startError, "") << "the module did not start"; }

  static std::string startError;
};

std::string FloorTest::startError;

TEST_F(FloorTest, FrameFloorMakesTheModulesCalls) {
  const Calls module = CallsOf(ModuleFrame);
  const Calls floor = CallsOf(FloorFrame);
  EXPECT_EQ(floor, module) << FirstDifference(floor, module);
  // Five boxes of the radar bar and 25 textures: 13 money glyphs, 5 ammo glyphs, the crosshair
  // and 6 stars.
  EXPECT_EQ(std::count_if(module.begin(), module.end(), IsDrawingCall), 2 + 5 + 25);
}

TEST_F(FloorTest, MainLoopFloorMakesTheModulesCalls) {
  EXPECT_EQ(CallsOf(FloorMainLoop), CallsOf(ModuleMainLoop));
}

TEST_F(FloorTest, SettingsLoadFloorMakesTheModulesLookups) {
  const Calls module = CallsOf(ModuleSettingsLoad);
  const Calls floor = CallsOf(FloorSettingsLoad);
  EXPECT_EQ(floor, module) << FirstDifference(floor, module)
                           << "; the floor's keys are kSettingsKeys in bench/floor.cpp, to be "
                              "written in the order of core/settings_table.h";
  // A load that made no lookups would match an empty floor.
  EXPECT_EQ(module.size(), SettingsTableLookups())
      << "one lookup per key of core/settings_table.h, a colour's four keys each";
  EXPECT_FALSE(HasStartupFailure());
}

// Lookups answered from memory hand the module what the file gave.
TEST_F(FloorTest, SettingsFromMemoryAreTheSettingsFromTheFile) {
  const SettingsRecord fromFile = Settings;
  noop::AnswerProfileLookups(noop::ProfileAnswers::kFromMemory);
  // The first load fills the answers from the file, the second reads them all from memory.
  LoadSettings();
  Settings = SettingsRecord{};
  const Calls lookups = CallsOf(ModuleSettingsLoad);
  noop::AnswerProfileLookups(noop::ProfileAnswers::kFromFile);

  EXPECT_EQ(lookups, CallsOf(FloorSettingsLoad));
  EXPECT_TRUE(Settings.Components.bStar);
  EXPECT_EQ(Settings.Radar.fY, fromFile.Radar.fY);
  EXPECT_EQ(Settings.RadarBar.fBorder, fromFile.RadarBar.fBorder);
  EXPECT_EQ(Settings.RadarBar.iBorderColor, fromFile.RadarBar.iBorderColor);
  EXPECT_EQ(Settings.Money.iNegativeColor, fromFile.Money.iNegativeColor);
  EXPECT_EQ(Settings.Ammo.fLetterOffset, fromFile.Ammo.fLetterOffset);
  EXPECT_EQ(Settings.Crosshair.iReloadColor, fromFile.Crosshair.iReloadColor);
  EXPECT_EQ(Settings.Star.fOffset, fromFile.Star.fOffset);
  EXPECT_EQ(Settings.Star.iEmptyColor, fromFile.Star.iEmptyColor);
  EXPECT_FALSE(HasStartupFailure());
}

}  // namespace
