// A player's settings file brought up to a new bundled one: each missing key added after its
// neighbour with its comment, in the file's own line ends, and nothing else changed.
#include "sim/pack/settings_update.h"

#include <gtest/gtest.h>

#include "sim/play/sim_error.h"

namespace {

const std::string kBundled =
    "; Velomark\n"
    "\n"
    "; The money.\n"
    "[Money]\n"
    "fX=610.0\n"
    "; fShadow: how far the shadow falls.\n"
    "fShadow=1.5\n"
    "fY=28.0\n"
    "\n"
    "; The wanted stars.\n"
    "[Star]\n"
    "fX=610.0\n"
    "\n"
    "; The new widget.\n"
    "[Clock]\n"
    "; bEnabled: shows the clock.\n"
    "bEnabled=true\n"
    "fX=20.0\n"
    "\n"
    "[Standart]\n"
    "bHP=false\n";

struct UpdateCase {
  const char* label;
  std::string players;
  std::string wanted;
  std::vector<std::string> added;  // "Section.key"
};

void PrintTo(const UpdateCase& update, std::ostream* out) { *out << update.label; }

class SettingsUpdateTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(SettingsUpdateTest, AddsOnlyTheMissingKeysAtTheirPlaces) {
  const UpdateCase& update = GetParam();
  const UpdatedSettings updated = WithNewKeys(update.players, kBundled);
  EXPECT_EQ(updated.text, update.wanted);
  std::vector<std::string> added;
  for (const AddedSetting& setting : updated.added)
    added.push_back(setting.section + "." + setting.key);
  EXPECT_EQ(added, update.added);
}

// The player's tuned file of the earlier version: no fShadow, no [Clock] section.
std::string Tuned(const std::string& eol, const std::string& start = "",
                  const std::string& note = "; mine") {
  return start + note + eol + "[Money]" + eol + "fX=600" + eol + "fY=30.5" + eol + "unknown=kept" +
         eol + eol + "[Star]" + eol + "fX = 500" + eol + eol + "[Standart]" + eol + "bHP=true" +
         eol;
}

// The same with the keys added where the bundled file has them.
std::string TunedUpdated(const std::string& eol, const std::string& start = "",
                         const std::string& note = "; mine") {
  return start + note + eol + "[Money]" + eol + "fX=600" + eol +
         "; fShadow: how far the shadow falls." + eol + "fShadow=1.5" + eol + "fY=30.5" + eol +
         "unknown=kept" + eol + eol + "[Star]" + eol + "fX = 500" + eol + eol +
         "; The new widget." + eol + "[Clock]" + eol + "; bEnabled: shows the clock." + eol +
         "bEnabled=true" + eol + "fX=20.0" + eol + eol + "[Standart]" + eol + "bHP=true" + eol;
}

const std::vector<std::string> kAllAdded = {"Money.fShadow", "Clock.bEnabled", "Clock.fX"};

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsUpdateTest,
    ::testing::Values(
        UpdateCase{"LineFeeds", Tuned("\n"), TunedUpdated("\n"), kAllAdded},
        // Notepad's: CR LF and a byte order mark.
        UpdateCase{"NotepadUtf8", Tuned("\r\n", "\xEF\xBB\xBF"),
                   TunedUpdated("\r\n", "\xEF\xBB\xBF"), kAllAdded},
        // An ANSI code page (Windows-1251): bytes that are no UTF-8 stay as they are.
        UpdateCase{"AnsiCodePage", Tuned("\r\n", "", "; \xEC\xEE\xE9 HUD"),
                   TunedUpdated("\r\n", "", "; \xEC\xEE\xE9 HUD"), kAllAdded},
        UpdateCase{"NothingMissing", TunedUpdated("\r\n"), TunedUpdated("\r\n"), {}},
        // Names in another case are the same keys to the reader; a key without "=" is there.
        UpdateCase{"KeysInAnyCase",
                   "[MONEY]\nFX=1\nfshadow\nfy=2\n[star]\nfx=3\n[clock]\nbenabled=false\nfx=1\n"
                   "[standart]\nbhp=true\n",
                   "[MONEY]\nFX=1\nfshadow\nfy=2\n[star]\nfx=3\n[clock]\nbenabled=false\nfx=1\n"
                   "[standart]\nbhp=true\n",
                   {}},
        // The neighbour before it missing too: after the one before that, or the header.
        UpdateCase{"NeighbourMissing",
                   "[Money]\r\nfY=1\r\n[Star]\r\nfX=2\r\n",
                   "[Money]\r\nfX=610.0\r\n; fShadow: how far the shadow falls.\r\nfShadow=1.5\r\n"
                   "fY=1\r\n[Star]\r\nfX=2\r\n\r\n; The new widget.\r\n[Clock]\r\n"
                   "; bEnabled: shows the clock.\r\nbEnabled=true\r\nfX=20.0\r\n\r\n[Standart]\r\n"
                   "bHP=false\r\n",
                   {"Money.fX", "Money.fShadow", "Clock.bEnabled", "Clock.fX", "Standart.bHP"}},
        // A last line without a line end: the file still ends without one.
        UpdateCase{"NoLastLineEnd",
                   "[Money]\r\nfX=1\r\nfShadow=2\r\nfY=3\r\n[Star]\r\nfX=4\r\n"
                   "[Clock]\r\nbEnabled=true\r\nfX=5\r\n[Standart]",
                   "[Money]\r\nfX=1\r\nfShadow=2\r\nfY=3\r\n[Star]\r\nfX=4\r\n"
                   "[Clock]\r\nbEnabled=true\r\nfX=5\r\n[Standart]\r\nbHP=false",
                   {"Standart.bHP"}}),
    [](const ::testing::TestParamInfo<UpdateCase>& param) { return param.param.label; });

TEST(SettingsUpdateUtf16Test, RefusesToAddToAUtf16FileAndLeavesOneWithNothingMissing) {
  const std::string utf16("\xFF\xFE[\0M\0", 6);
  EXPECT_THROW(WithNewKeys(utf16, kBundled), SimError);
  const std::string whole = "\xFF\xFE" + TunedUpdated("\r\n");  // read as bytes: all there
  EXPECT_EQ(WithNewKeys(whole, kBundled).text, whole);
}

}  // namespace
