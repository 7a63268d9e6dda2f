// velomark-sim --preview: every state at every size, in the game folder's "Velomark preview"
// folder, and never a file written over or removed that the preview does not own.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "sim/play/screen_size.h"
#include "sim/render/png_io.h"
#include "tests/sim/sim_tool.h"

using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace fs = std::filesystem;

namespace {

// Snapshots per screen size. With the player's size and the four common sizes, one run writes 5 ×
// 12 = 60 pictures, which is the count the tool prints.
constexpr int kStates = 12;
// Sizes drawn on every run besides the one given with --screen. A second run keeps these and drops
// only the previous player's size.
const char* const kCommonSizes[] = {"1920x1080", "1366x768", "1280x720", "800x600"};

// Each test starts from a game folder with complete settings. folder_ is where the tool is
// expected to write, inside the folder that Preview passes as "game".
class PreviewTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    MakeGameDir(SettingsFile::Complete());
    folder_ = scratch / "game" / "Velomark preview";
  }

  // Only the screen varies; the game folder is always the one SetUp made.
  ToolResult Preview(const std::string& screen) {
    return Run({"--preview", "--game-dir", "game", "--screen", screen});
  }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    // An absent folder gives no names, so tests can count files before the first run or after a
    // refused one without iterating a missing directory.
    if (!fs::is_directory(folder_)) return names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::set<std::string> FilesOfSize(const std::string& size) const {
    std::set<std::string> names;
    for (const std::string& name : Files()) {
      // rfind with position 0 is a prefix test. The trailing space stops "800x60" from matching
      // names that begin "800x600 ".
      if (name.rfind(size + " ", 0) == 0) names.insert(name);
    }
    return names;
  }

  void WriteIn(const std::string& name, const std::string& text) const {
    // Binary mode keeps the bytes as given. Writing an existing name truncates it first.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  std::string Read(const std::string& name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    // Reads the whole file; a missing file reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

TEST_F(PreviewTest, DrawsEveryStateAtThePlayersAndTheCommonSizes) {
  // 1024x600 is not one of the common sizes, so five sizes are drawn: 5 × 12 + 1 listing file.
  const ToolResult result = Preview("1024x600");
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_THAT(result.standardOutput, HasSubstr("60 snapshots of the layout in"));

  for (const std::string size : {"1024x600", "1920x1080", "1366x768", "1280x720", "800x600"}) {
    const std::set<std::string> names = FilesOfSize(size);
    ASSERT_THAT(names, SizeIs(kStates)) << size;
    // Each state shows something the others do not: no two snapshots of a size are alike.
    std::vector<Image> images;
    // The set is sorted, so images fills in name order and the index of an earlier image is also
    // its position in names.
    for (const std::string& name : names) {
      Image image;
      std::string error;
      // The file must load as a PNG, and its width and height must spell the size its name starts
      // with.
      ASSERT_TRUE(LoadPng((folder_ / name).string(), image, error)) << error;
      EXPECT_EQ(std::to_string(image.width) + "x" + std::to_string(image.height), size) << name;
      // Pairwise check against every earlier snapshot of this size: 12 pictures give 66
      // comparisons.
      for (size_t other = 0; other < images.size(); ++other) {
        EXPECT_NE(image.rgba, images[other].rgba)
            << name << " is drawn as " << *std::next(names.begin(), static_cast<long>(other));
      }
      images.push_back(std::move(image));
    }
  }
  EXPECT_THAT(Files(), SizeIs(5 * kStates + 1));  // and the list of the preview's files
}

TEST_F(PreviewTest, ReplacesItsOwnFilesAndRemovesThoseNoLongerWanted) {
  // The first run writes 1024x600 snapshots; the second, at 1600x900, must drop them as no longer
  // wanted.
  ASSERT_EQ(Preview("1024x600").exitCode, 0);
  // A no-op when the first run already made the folder; it keeps WriteIn from failing if it did
  // not.
  fs::create_directories(folder_);
  // A name the preview never writes, so the tool must leave it alone.
  WriteIn("my notes.txt", "the player's");
  // Taken before the second run: a common-size snapshot must come out byte for byte the same.
  const std::string kept = Read("800x600 07 reloading.png");

  const ToolResult again = Preview("1600x900");
  ASSERT_EQ(again.exitCode, 0) << again.standardError;
  EXPECT_THAT(FilesOfSize("1024x600"), SizeIs(0));
  EXPECT_THAT(FilesOfSize("1600x900"), SizeIs(kStates));
  for (const char* size : kCommonSizes) EXPECT_THAT(FilesOfSize(size), SizeIs(kStates)) << size;
  EXPECT_EQ(Read("800x600 07 reloading.png"), kept);
  EXPECT_EQ(Read("my notes.txt"), "the player's");
}

// A file at a name the preview writes, but one the preview may not take as its own.
struct InTheWay {
  const char* name;
  const char* file;     // in the preview folder
  // When set, a first run writes the file, and WriteIn then overwrites it as the player would.
  bool earlierPreview;  // the file is first written by a preview, then changed
};

// Makes gtest print a case by its label rather than as raw bytes.
void PrintTo(const InTheWay& way, std::ostream* out) { *out << way.name; }

class PreviewInTheWayTest : public PreviewTest, public ::testing::WithParamInterface<InTheWay> {};

// Nothing at all is written, the file is kept as it is, and one line names it.
TEST_P(PreviewInTheWayTest, StopsBeforeWritingAnything) {
  const InTheWay& way = GetParam();
  if (way.earlierPreview) {
    ASSERT_EQ(Preview("1024x600").exitCode, 0);
  }
  fs::create_directories(folder_);
  WriteIn(way.file, "the player's own");
  // The names before the refused run; the run must add none and remove none.
  const std::set<std::string> before = Files();

  const ToolResult result = Preview("1024x600");

  // 2 is the refusal exit code, as in the option checks below.
  EXPECT_EQ(result.exitCode, 2);
  ASSERT_THAT(result.ErrorLines(), SizeIs(1)) << result.standardError;
  // The single error line must give the full path of the file in the way.
  EXPECT_THAT(result.ErrorLines()[0], HasSubstr((folder_ / way.file).string()));
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Read(way.file), "the player's own");
}

// The last argument names each instantiated test after the case's label.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewInTheWayTest,
    ::testing::Values(InTheWay{"PlayersFileOfTheSameName", "800x600 11 under water.png", false},
                      InTheWay{"SnapshotChangedByThePlayer", "1920x1080 01 money rising.png", true},
                      InTheWay{"PlayersFileNamedAsTheList", "velomark-preview-files.txt", false}),
    [](const ::testing::TestParamInfo<InTheWay>& param) { return std::string(param.param.name); });

TEST_F(PreviewTest, TakesOnlyItsOwnOptions) {
  WriteFile("scenario.json", R"({ "steps": [] })");
  // Each case pairs the arguments with words the single error line must contain.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--preview", "--scenario", "scenario.json"}, "--preview takes only"},
      {{"--preview", "--out", "out"}, "--preview takes only"},
      {{"--preview", "--check"}, "two different runs"},
      {{"--scenario", "scenario.json", "--screen", "800x600"}, "--screen goes with --preview"},
      {{"--preview", "--screen", "800"}, "WIDTHxHEIGHT"},
      {{"--preview", "--screen", "0x600"}, "WIDTHxHEIGHT"},
      {{"--preview", "--screen", std::to_string(kMaxScreenSide + 1) + "x600"}, "WIDTHxHEIGHT"},
      {{"--preview", "--screen", "800x600px"}, "WIDTHxHEIGHT"}};
  for (const auto& [arguments, words] : cases) {
    // Every case names a real game folder, so the refusal comes from the options and not from a
    // missing folder.
    std::vector<std::string> all = {"--game-dir", "game"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ToolResult result = Run(all);
    EXPECT_EQ(result.exitCode, 2) << words;
    ASSERT_THAT(result.ErrorLines(), SizeIs(1)) << result.standardError;
    EXPECT_THAT(result.ErrorLines()[0], HasSubstr(words));
  }
  // No refused run may create the preview folder.
  EXPECT_FALSE(fs::exists(folder_));
}

}  // namespace
