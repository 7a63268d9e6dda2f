// Which game folder each run of velomark-sim takes when --game-dir names none: the folder it is
// run in when that holds a game; else a run that writes is refused, writing nothing (above all
// not the bundled HUD, which natively is the checkout's assets/ and so the next build's), and a
// run that only reads takes the bundled HUD and says so on its first line.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "sim/base/utf8_path.h"
#include "tests/sim/sim_tool.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

const char* const kPlugin = "SAMPFUNCS/Velomark/";

std::string SettingsText(const fs::path& game) {
  std::ifstream file(game / kPlugin / "Velomark.ini", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// The player's game folder "game" (Money.fX=600), a pack of another HUD (Money.fX=500, another
// glyph 0), and a folder "elsewhere" that holds no game, the one a player runs the tool in by
// mistake.
class GameFolderTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    game = MakeGameDir(SettingsFile::Complete().Set("Money", "fX", "600"));
    const fs::path other = MakeGameDir(SettingsFile::Complete().Set("Money", "fX", "500"), "other");
    fs::copy_file(other / kPlugin / "characters" / "1.png",
                  other / kPlugin / "characters" / "0.png", fs::copy_options::overwrite_existing);
    const ToolResult exported = Run({"--export-pack", "pack.zip", "--game-dir", "other"});
    ASSERT_EQ(exported.exitCode, 0) << exported.standardError;
    fs::remove_all(other);
    elsewhere = scratch / "elsewhere";
    fs::create_directories(elsewhere);
    WriteFile("scenario.json", R"({ "steps": [ { "mainLoop": 1, "present": 1 } ] })");
  }

  fs::path game;
  fs::path elsewhere;
};

fs::path Assets() { return fs::path(VELOMARK_SOURCE_DIR) / "assets"; }

// A run that writes into the game folder; the arguments' files are the scratch folder's, named
// by absolute paths since the run may start in another folder.
struct WritingRun {
  const char* label;
  std::vector<std::string> arguments;  // "@" stands for the scratch folder's path
  const char* selects;                 // the switch the refusal names
  // Run in the game folder before it, unless empty (an undo needs an install to undo).
  std::vector<std::string> before;
  // What the run did to the game folder "game", or to the scratch folder, run from inside it.
  std::function<void(const fs::path& scratch, const fs::path& game)> didItsWork;
};

void PrintTo(const WritingRun& run, std::ostream* out) { *out << run.label; }

std::vector<std::string> InScratch(const std::vector<std::string>& arguments,
                                   const fs::path& scratch) {
  std::vector<std::string> given;
  for (const std::string& argument : arguments) {
    given.push_back(argument.starts_with("@") ? Utf8Of(scratch) + argument.substr(1) : argument);
  }
  return given;
}

class WritingRunRefusedTest : public GameFolderTest,
                              public ::testing::WithParamInterface<WritingRun> {};

TEST_P(WritingRunRefusedTest, WithNoGameFolderIsRefusedAndWritesNothing) {
  const WritingRun& run = GetParam();
  const FolderFiles assetsBefore = FolderSnapshot(Assets());
  const FolderFiles scratchBefore = FolderSnapshot(scratch);

  const ToolResult result = RunIn(elsewhere, InScratch(run.arguments, scratch));

  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_THAT(result.ErrorLines(),
              ElementsAre("velomark-sim: " + std::string(run.selects) +
                          " writes into a game folder, and none was named: name yours with "
                          "--game-dir DIR, or run velomark-sim from inside it (the folder that "
                          "holds SAMPFUNCS/Velomark); the current folder " +
                          Utf8Of(elsewhere) + " is not one. Nothing was written"));
  EXPECT_THAT(Differences(FolderSnapshot(Assets()), assetsBefore), IsEmpty());
  EXPECT_THAT(Differences(FolderSnapshot(scratch), scratchBefore), IsEmpty());
}

class WritingRunInGameTest : public GameFolderTest,
                             public ::testing::WithParamInterface<WritingRun> {};

TEST_P(WritingRunInGameTest, RunInAGameFolderWorksOnIt) {
  const WritingRun& run = GetParam();
  const FolderFiles assetsBefore = FolderSnapshot(Assets());
  if (!run.before.empty()) {
    const ToolResult before = RunIn(game, InScratch(run.before, scratch));
    ASSERT_EQ(before.exitCode, 0) << before.standardError;
  }

  const ToolResult result = RunIn(game, InScratch(run.arguments, scratch));

  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  run.didItsWork(scratch, game);
  EXPECT_THAT(Differences(FolderSnapshot(Assets()), assetsBefore), IsEmpty());
}

std::vector<uint8_t> Glyph0(const fs::path& game) {
  return FileBytes(game / kPlugin / "characters" / "0.png");
}

const WritingRun kWritingRuns[] = {
    WritingRun{"InstallPack",
               {"--install-pack", "@/pack.zip"},
               "--install-pack",
               {},
               [](const fs::path&, const fs::path& game) {
                 EXPECT_THAT(SettingsText(game), HasSubstr("fX=500"));
               }},
    WritingRun{"InstallLookOnly",
               {"--install-pack", "@/pack.zip", "--look-only"},
               "--install-pack",
               {},
               [](const fs::path&, const fs::path& game) {
                 EXPECT_THAT(SettingsText(game), HasSubstr("fX=600"));
                 EXPECT_EQ(Glyph0(game), FileBytes(game / kPlugin / "characters" / "1.png"));
               }},
    WritingRun{"UndoInstall",
               {"--undo-install"},
               "--undo-install",
               {"--install-pack", "@/pack.zip"},
               [](const fs::path&, const fs::path& game) {
                 EXPECT_THAT(SettingsText(game), HasSubstr("fX=600"));
               }},
    WritingRun{"InstallBundled",
               {"--install-bundled"},
               "--install-bundled",
               {},
               [](const fs::path&, const fs::path& game) {
                 EXPECT_EQ(SettingsText(game), SettingsText(Assets()));
               }},
    WritingRun{"ExportPack",
               {"--export-pack", "@/shared.zip"},
               "--export-pack",
               {},
               [](const fs::path& scratch, const fs::path&) {
                 EXPECT_TRUE(fs::is_regular_file(scratch / "shared.zip"));
               }},
    // Run in a game folder, an update and the editor are tested in release_install_test.cpp
    // and editor_server_test.cpp.
    WritingRun{"InstallRelease",
               {"--install-release", "@/Velomark.zip"},
               "--install-release",
               {},
               nullptr},
    WritingRun{"Edit", {"--edit", "--no-browser"}, "--edit", {}, nullptr},
    WritingRun{
        "EditAPack", {"--edit", "--pack", "@/pack.zip", "--no-browser"}, "--edit", {}, nullptr}};

std::vector<WritingRun> WritingRunsTestedHere() {
  std::vector<WritingRun> runs;
  for (const WritingRun& run : kWritingRuns) {
    if (run.didItsWork) runs.push_back(run);
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Runs, WritingRunRefusedTest, ::testing::ValuesIn(kWritingRuns),
                         [](const auto& run) { return std::string(run.param.label); });
INSTANTIATE_TEST_SUITE_P(Runs, WritingRunInGameTest, ::testing::ValuesIn(WritingRunsTestedHere()),
                         [](const auto& run) { return std::string(run.param.label); });

// A run that only reads; its output's first line names the game folder it read.
struct ReadingRun {
  const char* label;
  std::vector<std::string> arguments;
  bool onStandardError;  // the trace takes standard output
};

void PrintTo(const ReadingRun& run, std::ostream* out) { *out << run.label; }

class ReadingRunTest : public GameFolderTest, public ::testing::WithParamInterface<ReadingRun> {
 protected:
  // The run's first line, from where it starts; the run must succeed.
  std::string FirstLine(const fs::path& from, std::vector<std::string> arguments) {
    for (std::string& argument : arguments) {
      if (argument.ends_with(".zip") || argument.ends_with(".json")) {
        argument = Utf8Of(scratch / argument);
      }
    }
    const ToolResult result = RunIn(from, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.standardOutput << result.standardError;
    const std::vector<std::string> lines = GetParam().onStandardError ? result.ErrorLines()
                                                                      : result.OutputLines();
    EXPECT_THAT(lines, ::testing::Not(IsEmpty()));
    return lines.empty() ? "" : lines.front();
  }
};

TEST_P(ReadingRunTest, SaysFirstWhichGameFolderItRead) {
  const std::vector<std::string>& arguments = GetParam().arguments;
  const FolderFiles assetsBefore = FolderSnapshot(Assets());

  EXPECT_EQ(FirstLine(game, arguments), GameFolderLine(game)) << "run in the game folder";
  std::vector<std::string> named = arguments;
  named.insert(named.end(), {"--game-dir", Utf8Of(game)});
  EXPECT_EQ(FirstLine(elsewhere, named), GameFolderLine(game)) << "named";
  EXPECT_EQ(FirstLine(elsewhere, arguments),
            "velomark-sim: the bundled HUD in " + Utf8Of(Assets()) +
                " (no --game-dir, and the current folder holds no game)")
      << "run elsewhere";
  EXPECT_THAT(Differences(FolderSnapshot(Assets()), assetsBefore), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadingRunTest,
    ::testing::Values(ReadingRun{"Check", {"--check"}, false},
                      ReadingRun{"CheckAPack", {"--check", "--pack", "pack.zip"}, false},
                      ReadingRun{"Preview", {"--preview", "--screen", "640x448"}, false},
                      ReadingRun{"PreviewAPack", {"--preview", "--pack", "pack.zip"}, false},
                      ReadingRun{"Play", {"--scenario", "scenario.json", "--out", "out"}, false},
                      ReadingRun{"PlayTracingToStandardOutput",
                                 {"--scenario", "scenario.json", "--trace", "-", "--out", "out"},
                                 true}),
    [](const auto& run) { return std::string(run.param.label); });

// The bundled HUD's preview goes to the folder the tool was run in, not beside the bundled HUD.
TEST_F(GameFolderTest, ThePreviewOfTheBundledHudIsWrittenWhereItRan) {
  const ToolResult result = RunIn(elsewhere, {"--preview", "--screen", "640x448"});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_THAT(result.OutputLines(),
              ElementsAre(HasSubstr("the bundled HUD in"),
                          ::testing::EndsWith(" snapshots of the layout in " +
                                              Utf8Of(elsewhere / "Velomark preview"))));
  EXPECT_THAT(FolderSnapshot(elsewhere / "Velomark preview"), SizeIs(::testing::Gt(1u)));
  EXPECT_FALSE(fs::exists(Assets() / "Velomark preview"));
}

}  // namespace
