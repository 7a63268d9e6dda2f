// Input the tool refuses: exit status 2, one line on standard error naming the file and the
// fault, and no trace or snapshot left behind.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <map>

#include "tests/sim/sim_tool.h"

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

// Whether the trace's work file (trace.txt.<random digits>.tmp) was left behind.
bool TraceWorkFileLeft(const fs::path& folder) {
  // Only direct children are checked; the finished trace.txt has no dot after its name, so it does
  // not match the prefix.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("trace.txt.")) return true;
  }
  return false;
}

// A scenario that would write a snapshot, so every case could leave one behind.
constexpr const char* kGoodScenario =
    R"({ "steps": [ { "mainLoop": 1, "present": 1, "snapshot": "a.png" } ] })";

// One refused run: its scenario, its option overrides, an optional change to the scratch folder,
// and what the single error line must contain.
struct BadInput {
  const char* name;
  std::string scenario;                        // written to scenario.json
  std::map<std::string, std::string> options;  // over the defaults below
  // Runs after the game folder and scenario.json exist but before the tool starts; left empty it
  // is skipped.
  std::function<void(const fs::path& scratch)> prepare;
  const char* file;    // the scratch file the error line names; empty: none
  const char* detail;  // what the line says is wrong
};

// GoogleTest finds this printer for the parameter type, so a failing case shows its name instead
// of raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class BadInputTest : public SimToolTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, IsRefusedWithOneLineAndNoOutput) {
  const BadInput& input = GetParam();
  // Every case gets a complete game folder, so only the input under test is at fault.
  MakeGameDir(SettingsFile::Complete());
  WriteFile("scenario.json", input.scenario);
  if (input.prepare) input.prepare(scratch);
  // A std::map hands the options out in key order, so with --module added the tool sees
  // --game-dir, --module, --out, --scenario, --trace, each followed by its value.
  std::map<std::string, std::string> options = {{"--game-dir", "game"},
                                                {"--scenario", "scenario.json"},
                                                {"--trace", "trace.txt"},
                                                {"--out", "out"}};
  // An override replaces a default, as --scenario does, or adds an option the defaults lack, as
  // --module and --speed do.
  for (const auto& [option, value] : input.options) options[option] = value;
  std::vector<std::string> arguments;
  for (const auto& [option, value] : options) {
    arguments.push_back(option);
    arguments.push_back(value);
  }

  const ToolResult result = Run(arguments);

  EXPECT_EQ(result.exitCode, 2);
  // At most the line naming the game folder, which a run that reads says before it starts.
  EXPECT_THAT(result.OutputLines(),
              AnyOf(IsEmpty(), ElementsAre(GameFolderLine(scratch / options.at("--game-dir")))));
  // Asserted rather than expected, so the line below is read only when exactly one exists; on
  // failure the whole standard error is printed.
  ASSERT_THAT(result.ErrorLines(), SizeIs(1)) << result.standardError;
  const std::string line = result.ErrorLines()[0];
  EXPECT_THAT(line, StartsWith("velomark-sim: "));
  // UnknownOption gives an empty file, since no scratch path is at fault there.
  if (*input.file != '\0') {
    // The name is joined to the scratch folder, so the line must carry the full path, as scratch /
    // "blocker/out".
    EXPECT_THAT(line, HasSubstr((scratch / input.file).string()));
  }
  EXPECT_THAT(line, HasSubstr(input.detail));
  // The defaults always give trace.txt and out as the outputs, so these checks hold whatever a
  // case overrides.
  EXPECT_FALSE(fs::exists(scratch / "trace.txt"));
  EXPECT_FALSE(TraceWorkFileLeft(scratch));
  // Checked as a folder, not as existing, because OutputFolderIsAFile puts a plain file at out
  // beforehand.
  EXPECT_FALSE(fs::is_directory(scratch / "out"));
}

// A one-line text file: not a library the tool can load, and a file where a folder is needed.
void MakeFile(const fs::path& file) { std::ofstream(file) << "not what is wanted\n"; }

// The last argument names each instance after its name field, as
// Cases/BadInputTest.IsRefusedWithOneLineAndNoOutput/JsonSyntaxError; those names hold only
// letters, as test names require.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"JsonSyntaxError",
                 "{\n  \"steps\": [\n    { \"at\": 0,, }\n  ]\n}\n",
                 {},
                 {},
                 "scenario.json",
                 "invalid JSON at line 3"},
        BadInput{"UnknownKey",
                 R"({ "steps": [ {}, {}, { "set": { "helth": 50 } } ] })",
                 {},
                 {},
                 "scenario.json",
                 "unknown key steps[2].set.helth"},
        BadInput{"UnknownTopLevelKey",
                 R"({ "scren": [640, 448] })",
                 {},
                 {},
                 "scenario.json",
                 "unknown key scren"},
        BadInput{"WrongTypeForAFloat",
                 R"({ "game": { "health": "full" } })",
                 {},
                 {},
                 "scenario.json",
                 "game.health must be a number"},
        BadInput{"WrongTypeForABool",
                 R"({ "game": { "rightMouse": 1 } })",
                 {},
                 {},
                 "scenario.json",
                 "game.rightMouse must be true or false"},
        BadInput{"FractionForAWholeNumber",
                 R"({ "steps": [ { "mainLoop": 1.5 } ] })",
                 {},
                 {},
                 "scenario.json",
                 "steps[0].mainLoop must be a whole number"},
        BadInput{"IntegerOutOfRange",
                 R"({ "game": { "money": 2147483648 } })",
                 {},
                 {},
                 "scenario.json",
                 "game.money must be from -2147483648 to 2147483647"},
        BadInput{"StepsNotAList",
                 R"({ "steps": { "at": 0 } })",
                 {},
                 {},
                 "scenario.json",
                 "steps must be a JSON array"},
        BadInput{"DecreasingAt",
                 R"({ "steps": [ { "at": 200 }, { "at": 100 } ] })",
                 {},
                 {},
                 "scenario.json",
                 "steps[1].at"},
        BadInput{"NegativeCount",
                 R"({ "steps": [ { "present": -1 } ] })",
                 {},
                 {},
                 "scenario.json",
                 "steps[0].present is -1, but must not be negative"},
        BadInput{"ZeroScreenWidth",
                 R"({ "screen": [0, 448] })",
                 {},
                 {},
                 "scenario.json",
                 "screen must be [width, height]"},
        BadInput{"ScreenOfOneSide",
                 R"({ "steps": [ { "set": { "screen": [640] } } ] })",
                 {},
                 {},
                 "scenario.json",
                 "steps[0].set.screen must be [width, height]"},
        BadInput{"SnapshotOutsideTheOutputFolder",
                 R"({ "steps": [ { "snapshot": "../escape.png" } ] })",
                 {},
                 {},
                 "scenario.json",
                 "steps[0].snapshot must be a file name ending in .png"},
        BadInput{"MissingScenarioFile",
                 kGoodScenario,
                 {{"--scenario", "nowhere.json"}},
                 {},
                 "nowhere.json",
                 "no such scenario file"},
        BadInput{"MissingGameFolder",
                 kGoodScenario,
                 {{"--game-dir", "no-such-game"}},
                 {},
                 "no-such-game",
                 "no such game folder"},
        BadInput{"ModuleThatIsNotALibrary",
                 kGoodScenario,
                 {{"--module", "fake-module.so"}},
                 [](const fs::path& scratch) { MakeFile(scratch / "fake-module.so"); },
                 "fake-module.so",
                 "cannot load the module"},
        BadInput{
            "MissingModule", kGoodScenario, {{"--module", "absent.so"}}, {}, "absent.so", "module"},
        BadInput{"OutputFolderIsAFile",
                 kGoodScenario,
                 {},
                 [](const fs::path& scratch) { MakeFile(scratch / "out"); },
                 "out",
                 "the output folder is a file"},
        BadInput{"OutputFolderUnderAFile",
                 kGoodScenario,
                 {{"--out", "blocker/out"}},
                 [](const fs::path& scratch) { MakeFile(scratch / "blocker"); },
                 "blocker/out",
                 "cannot create the output folder"},
        BadInput{"TraceInAMissingFolder",
                 kGoodScenario,
                 {{"--trace", "no-folder/trace.txt"}},
                 {},
                 "no-folder/trace.txt",
                 "its folder does not exist"},
        BadInput{"UnknownOption",
                 kGoodScenario,
                 {{"--speed", "fast"}},
                 {},
                 "",
                 "unknown argument '--speed'"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

// A snapshot that cannot be written half-way through: the snapshots written before it are taken
// back, and the snapshot and the trace file from an earlier run are left as they were.
TEST_F(BadInputTest, FailureMidRunTakesBackWhatTheRunWrote) {
  MakeGameDir(SettingsFile::Complete());
  // Step one writes a new snapshot, step two writes over one an earlier run left, and step three
  // fails on the folder placed where its file goes.
  WriteFile("scenario.json", R"({ "steps": [
      { "mainLoop": 1, "present": 1, "snapshot": "new.png" },
      { "present": 1, "snapshot": "earlier.png" },
      { "present": 1, "snapshot": "second.png" } ] })");
  // Stands in the way of the new trace; a failed run must leave its text unchanged.
  WriteFile("trace.txt", "earlier run\n");
  // A folder where second.png should be written makes the third snapshot fail after two have been
  // written.
  fs::create_directories(scratch / "out" / "second.png");  // a folder where the PNG should go
  WriteFile("out/earlier.png", "an earlier run's snapshot\n");

  const ToolResult result = Run({"--game-dir", "game", "--scenario", "scenario.json", "--trace",
                                 "trace.txt", "--out", "out"});

  EXPECT_EQ(result.exitCode, 2);
  ASSERT_THAT(result.ErrorLines(), SizeIs(1)) << result.standardError;
  // The error line names the snapshot that could not be written.
  EXPECT_THAT(result.ErrorLines()[0], HasSubstr("second.png"));
  // Written by the first step, so it must be removed when the run fails.
  EXPECT_FALSE(fs::exists(scratch / "out" / "new.png"));
  // Written over by the second step, so its earlier bytes must be back.
  EXPECT_THAT(ReadLines(scratch / "out" / "earlier.png"),
              ::testing::ElementsAre("an earlier run's snapshot"));
  EXPECT_FALSE(TraceWorkFileLeft(scratch));
  EXPECT_THAT(ReadLines(scratch / "trace.txt"), ::testing::ElementsAre("earlier run"));
  // Counts direct entries in out: the folder in the way and earlier.png make 2, and any leftover
  // new or work file would raise it.
  size_t leftInOut = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(scratch / "out")) ++leftInOut;
  EXPECT_EQ(leftInOut, 2u);  // only the folder that was in the way and the earlier snapshot
}

}  // namespace
