// velomark-sim's HUD pack commands as a player runs them: --export-pack, --check --pack,
// --preview --pack, --install-pack (all or nothing, after a backup) and --undo-install (byte for
// byte).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/zip/zip_reader.h"
#include "sim/zip/zip_writer.h"
#include "tests/sim/sim_tool.h"

#ifndef _WIN32
#  include <unistd.h>
#endif

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

std::vector<std::string> EntryNames(const fs::path& zip) {
  const std::vector<uint8_t> bytes = FileBytes(zip);
  ZipDirectory directory;
  std::string error;
  EXPECT_TRUE(ReadZipDirectory(bytes, 64, directory, error)) << error;
  std::vector<std::string> names;
  for (const ZipEntry& entry : directory.entries) names.push_back(entry.name);
  return names;
}

const char* const kPlugin = "SAMPFUNCS/Velomark/";
// The player's game folder: a name outside any code page's common letters.
const char* const kGame = "Игра é";

class PackCommandTest : public SimToolTest {
 protected:
  // The player's game folder, and a pack of another HUD: other settings, other glyphs.
  void SetUp() override {
    SimToolTest::SetUp();
    game = MakeGameDir(SettingsFile::Complete().Set("Money", "fX", "600"), kGame);
    const fs::path other = MakeGameDir(SettingsFile::Complete().Set("Money", "fX", "500"), "other");
    fs::copy_file(other / kPlugin / "characters" / "1.png",
                  other / kPlugin / "characters" / "0.png", fs::copy_options::overwrite_existing);
    fs::copy_file(other / kPlugin / "characters" / "1.png", other / kPlugin / "star" / "star.png",
                  fs::copy_options::overwrite_existing);
    const ToolResult exported = Run({"--export-pack", "other.zip", "--game-dir", "other"});
    ASSERT_EQ(exported.exitCode, 0) << exported.standardError;
    otherHud = FolderSnapshot(other / kPlugin);
    fs::remove_all(other);
  }

  fs::path Plugin() const { return game / kPlugin; }

  // Installs other.zip, which must be refused, the refusal saying each of words.
  void InstallIsRefusedSaying(std::initializer_list<const char*> words) {
    const ToolResult result = Run({"--install-pack", "other.zip", "--game-dir", kGame});
    EXPECT_EQ(result.exitCode, 2);
    for (const char* word : words) EXPECT_THAT(result.standardError, HasSubstr(word));
  }

  // A pack of the HUD's files and one more entry, written beside the game folder.
  fs::path PackWith(const ZipFileToWrite& extra, const std::string& name = "hostile.zip") {
    std::vector<ZipFileToWrite> files = {{"Velomark.ini", FileBytes(Plugin() / "Velomark.ini")},
                                         {"characters/0.png", otherHud["characters/1.png"]},
                                         extra};
    const fs::path pack = scratch / name;
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(Utf8Of(pack), WriteZip(files), error)) << error;
    return pack;
  }

  fs::path game;
  FolderFiles otherHud;
};

TEST_F(PackCommandTest, ExportsTheSameBytesTwiceWithAPreviewAndAbout) {
  ASSERT_EQ(
      Run({"--export-pack", "a.zip", "--game-dir", kGame, "--name", "Clean", "--author", "Ana"})
          .exitCode,
      0);
  ASSERT_EQ(
      Run({"--export-pack", "b.zip", "--game-dir", kGame, "--name", "Clean", "--author", "Ana"})
          .exitCode,
      0);
  EXPECT_EQ(FileBytes(scratch / "a.zip"), FileBytes(scratch / "b.zip"));
  const std::vector<std::string> names = EntryNames(scratch / "a.zip");
  EXPECT_EQ(names.size(), 21u) << "the settings, 18 textures, preview.png and About.txt";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_THAT(names, ::testing::Contains("preview.png"));
  EXPECT_THAT(names, ::testing::Contains("characters/dollar.png"));
}

TEST_F(PackCommandTest, InstallsThePackAndUndoesItByteForByte) {
  const auto before = FolderSnapshot(game);
  const ToolResult installed = Run({"--install-pack", "other.zip", "--game-dir", kGame});
  ASSERT_EQ(installed.exitCode, 0) << installed.standardError;
  EXPECT_THAT(installed.standardOutput, HasSubstr("installed other.zip: 3 files changed"));
  for (const auto& [name, bytes] : otherHud) {
    if (name == "Velomark.ini") continue;
    EXPECT_EQ(FileBytes(Plugin() / PathFromUtf8(name)), bytes) << name << " is not the pack's";
  }
  EXPECT_EQ(FileBytes(Plugin() / "Velomark.ini"), otherHud["Velomark.ini"]);
  // Kept as the editor keeps it: the previous settings beside the new ones.
  EXPECT_EQ(FileBytes(Plugin() / "Velomark.ini.bak"), before.at("SAMPFUNCS/Velomark/Velomark.ini"));
  ASSERT_EQ(fs::directory_iterator(Plugin() / "backups")->path().extension(), ".zip");

  const ToolResult undone = Run({"--undo-install", "--game-dir", kGame});
  ASSERT_EQ(undone.exitCode, 0) << undone.standardError;
  auto after = FolderSnapshot(game);
  after.erase("SAMPFUNCS/Velomark/Velomark.ini.bak");
  EXPECT_EQ(after, before) << "the HUD did not come back byte for byte";
  EXPECT_TRUE(fs::is_empty(Plugin() / "backups")) << "the backup put back is not removed";

  const ToolResult again = Run({"--undo-install", "--game-dir", kGame});
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_THAT(again.standardError, HasSubstr("there is no install to undo"));
}

// The HUD the program carries is installed like a pack: the bundled look over the player's
// layout here, undone like any install; a pack file is not what it takes.
TEST_F(PackCommandTest, InstallsTheBundledHudAndUndoesIt) {
  fs::copy_file(Plugin() / "characters" / "8.png", Plugin() / "characters" / "0.png",
                fs::copy_options::overwrite_existing);
  const auto before = FolderSnapshot(game);
  const ToolResult installed = Run({"--install-bundled", "--look-only", "--game-dir", kGame});
  ASSERT_EQ(installed.exitCode, 0) << installed.standardError;
  EXPECT_THAT(installed.standardOutput,
              HasSubstr("installed the look of the bundled HUD: 1 file changed"));
  const fs::path bundled = fs::path(VELOMARK_SOURCE_DIR) / "assets" / kPlugin;
  EXPECT_EQ(FileBytes(Plugin() / "characters" / "0.png"),
            FileBytes(bundled / "characters" / "0.png"));
  EXPECT_EQ(FileBytes(Plugin() / "Velomark.ini"), before.at("SAMPFUNCS/Velomark/Velomark.ini"));
  ASSERT_EQ(Run({"--undo-install", "--game-dir", kGame}).exitCode, 0);
  EXPECT_EQ(FolderSnapshot(game), before) << "the undo did not put back the player's look";

  const ToolResult misused = Run({"--install-bundled", "--pack", "other.zip", "--game-dir", kGame});
  EXPECT_EQ(misused.exitCode, 2);
  EXPECT_THAT(misused.standardError, HasSubstr("--install-bundled takes only"));
}

// Undo goes back one install at a time, newest first.
TEST_F(PackCommandTest, UndoStepsBackThroughInstalls) {
  const auto original = FolderSnapshot(Plugin());
  ASSERT_EQ(Run({"--install-pack", "other.zip", "--look-only", "--game-dir", kGame}).exitCode, 0);
  const auto lookInstalled = FolderSnapshot(Plugin());
  ASSERT_EQ(Run({"--install-pack", "other.zip", "--layout-only", "--game-dir", kGame}).exitCode, 0);
  ASSERT_EQ(Run({"--undo-install", "--game-dir", kGame}).exitCode, 0);
  auto after = FolderSnapshot(Plugin());
  after.erase("Velomark.ini.bak");
  auto wanted = lookInstalled;
  wanted.erase("Velomark.ini.bak");
  for (auto* files : {&after, &wanted}) {
    std::erase_if(*files, [](const auto& file) { return file.first.starts_with("backups"); });
  }
  EXPECT_EQ(after, wanted) << "the first undo did not put back the look-only install's HUD";
  ASSERT_EQ(Run({"--undo-install", "--game-dir", kGame}).exitCode, 0);
  after = FolderSnapshot(Plugin());
  after.erase("Velomark.ini.bak");
  EXPECT_EQ(after, original) << "the second undo did not put back the HUD as it was";
}

#ifndef _WIN32
// The settings file is saved as the editor saves it: a link stays a link (its file written), a
// file's mode stays.
TEST_F(PackCommandTest, KeepsTheSettingsFilesLinkAndMode) {
  const fs::path real = scratch / "my settings.ini";
  fs::rename(Plugin() / "Velomark.ini", real);
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, Plugin() / "Velomark.ini");
  ASSERT_EQ(Run({"--install-pack", "other.zip", "--layout-only", "--game-dir", kGame}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(Plugin() / "Velomark.ini"));
  EXPECT_EQ(FileBytes(real), otherHud["Velomark.ini"]);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

struct PartCase {
  const char* option;
  bool settingsFromPack;
  bool texturesFromPack;
};

class PackCommandPartTest : public PackCommandTest,
                            public ::testing::WithParamInterface<PartCase> {};

TEST_P(PackCommandPartTest, InstallsOnlyThePartAsked) {
  const PartCase& part = GetParam();
  const auto before = FolderSnapshot(Plugin());
  const ToolResult installed =
      Run({"--install-pack", "other.zip", part.option, "--game-dir", kGame});
  ASSERT_EQ(installed.exitCode, 0) << installed.standardError;
  const auto& settings = part.settingsFromPack ? otherHud : before;
  EXPECT_EQ(FileBytes(Plugin() / "Velomark.ini"), settings.at("Velomark.ini"));
  const auto& textures = part.texturesFromPack ? otherHud : before;
  EXPECT_EQ(FileBytes(Plugin() / "characters" / "0.png"), textures.at("characters/0.png"));
  EXPECT_EQ(FileBytes(Plugin() / "star" / "star.png"), textures.at("star/star.png"));
}

INSTANTIATE_TEST_SUITE_P(Parts, PackCommandPartTest,
                         ::testing::Values(PartCase{"--layout-only", true, false},
                                           PartCase{"--look-only", false, true}),
                         [](const ::testing::TestParamInfo<PartCase>& param) {
                           return std::string(param.param.option + 2) == "layout-only"
                                      ? "LayoutOnly"
                                      : "LookOnly";
                         });

// What an install and an undo say: the files that changed, counted (the settings file and the
// two pictures other.zip differs by), not every file written ("19 files": the backup's name holds
// the time, which may hold a 19 of its own), no count of none, the entries left out, and the undo named
// as the player started the run: the option from a shell, the tool from the players' tools.
struct WordsCase {
  const char* label;
  // Before the runs, in the game folder and the scratch folder.
  void (*prepare)(const fs::path& plugin, const fs::path& scratch);
  std::vector<std::vector<std::string>> runs;  // each with "--game-dir GAME" added
  std::vector<std::string> said;               // by the last run, on standard output
  std::vector<std::string> notSaid;
};

void PrintTo(const WordsCase& words, std::ostream* out) { *out << words.label; }

void WriteZipFile(const fs::path& zip, const std::vector<ZipFileToWrite>& files) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Utf8Of(zip), WriteZip(files), error)) << error;
}

class PackCommandWordsTest : public PackCommandTest,
                             public ::testing::WithParamInterface<WordsCase> {};

TEST_P(PackCommandWordsTest, SaysWhatChangedInAPlayersWords) {
  const WordsCase& words = GetParam();
  if (words.prepare) words.prepare(Plugin(), scratch);
  ToolResult last;
  for (std::vector<std::string> arguments : words.runs) {
    arguments.insert(arguments.end(), {"--game-dir", kGame});
    last = Run(arguments);
    ASSERT_EQ(last.exitCode, 0) << arguments[0] << ": " << last.standardError;
  }
  for (const std::string& said : words.said) EXPECT_THAT(last.standardOutput, HasSubstr(said));
  for (const std::string& notSaid : words.notSaid) {
    EXPECT_THAT(last.standardOutput, ::testing::Not(HasSubstr(notSaid)));
  }
}

const std::vector<std::string> kInstallOther = {"--install-pack", "other.zip"};
const std::vector<std::string> kUndo = {"--undo-install"};
const std::vector<std::string> kExportMine = {"--export-pack", "mine.zip"};

// A pack of the game folder's own settings and a read-me.
void PackWithReadMe(const fs::path& plugin, const fs::path& scratch) {
  WriteZipFile(scratch / "readme.zip",
               {{"Velomark.ini", FileBytes(plugin / "Velomark.ini")}, {"readme.txt", {'h', 'i'}}});
}

// The game folder without its star, and a pack of that star alone: the install adds it.
void StarMissing(const fs::path& plugin, const fs::path& scratch) {
  WriteZipFile(scratch / "star.zip", {{"star/star.png", FileBytes(plugin / "star" / "star.png")}});
  fs::remove(plugin / "star" / "star.png");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackCommandWordsTest,
    ::testing::Values(
        WordsCase{"AnInstallCountsTheFilesThatChanged",
                  nullptr,
                  {kInstallOther},
                  {"velomark-sim: installed other.zip: 3 files changed; the HUD as it was is kept "
                   "in ",
                   " (--undo-install puts it back)\n"},
                  {"19 files", "left out"}},
        WordsCase{"FromTheToolsTheUndoIsTheTool",
                  nullptr,
                  {{"--install-pack", "other.zip", "--look-only", "--from-tools"}},
                  {"installed the look of other.zip: 2 files changed",
                   " (Undo last install.cmd puts it back)\n"},
                  {"--undo-install"}},
        WordsCase{"TheBundledHudCountsOnlyWhatDiffered",
                  nullptr,
                  {{"--install-bundled"}},
                  {"installed the bundled HUD: 1 file changed;"},
                  {"19 files"}},
        WordsCase{"AnInstallOfTheSameHudChangesNothing",
                  nullptr,
                  {kExportMine, {"--install-pack", "mine.zip"}},
                  {"installed mine.zip: nothing changed, it was installed already;"},
                  {"0 files", "left out"}},
        WordsCase{"AnInstallLeavesOutWhatIsNoPartOfAHud",
                  PackWithReadMe,
                  {{"--install-pack", "readme.zip"}},
                  {"left out: readme.txt (not part of a HUD)\n"},
                  {"not installed"}},
        WordsCase{"ACheckOfAPackLeavesOutWhatIsNoPartOfAHud",
                  PackWithReadMe,
                  {{"--check", "--pack", "readme.zip"}},
                  {"left out: readme.txt (not part of a HUD)\n", "pack OK"},
                  {"not installed"}},
        WordsCase{"AnUndoCountsWhatItPutBack",
                  nullptr,
                  {kInstallOther, kUndo},
                  {"velomark-sim: put back 3 files as before the install (from "},
                  {"removed"}},
        WordsCase{"AnUndoOfAnAddedFileSaysNoCountOfNone",
                  StarMissing,
                  {{"--install-pack", "star.zip"}, kUndo},
                  {"velomark-sim: put back the HUD as before the install: removed 1 file the "
                   "install had added (from "},
                  {"0 files", "put back 0"}},
        WordsCase{"AnUndoOfAnInstallThatChangedNothingSaysSo",
                  nullptr,
                  {kExportMine, {"--install-pack", "mine.zip"}, kUndo},
                  {"put back the HUD as before the install: no file had changed (from "},
                  {"0 files"}}),
    [](const ::testing::TestParamInfo<WordsCase>& param) { return param.param.label; });

// The tools that run an install say so with --from-tools, and the tools the words then name are
// the players' own.
TEST_F(PackCommandTest, TheToolsTheWordsNameAreThePlayersTools) {
  const fs::path tools = fs::path(VELOMARK_SOURCE_DIR) / "assets" / "tools";
  for (const char* named : {"Undo last install.cmd", "Check settings.cmd"}) {
    EXPECT_TRUE(fs::is_regular_file(tools / named)) << named;
  }
  for (const char* installing : {"Back to the bundled HUD.cmd", "Update Velomark.cmd"}) {
    const std::vector<uint8_t> bytes = FileBytes(tools / installing);
    EXPECT_THAT(std::string(bytes.begin(), bytes.end()),
                ::testing::ContainsRegex("velomark-sim\\.exe\" --[a-z-]+ .*--from-tools"))
        << installing;
  }
}

// Through the command line too: each hostile pack refused with its entry named, nothing written
// to the game folder, no backup made.
struct HostileInstallCase {
  const char* label;
  ZipFileToWrite extra;
  const char* said;
};

void PrintTo(const HostileInstallCase& hostile, std::ostream* out) { *out << hostile.label; }

class PackCommandHostileTest : public PackCommandTest,
                               public ::testing::WithParamInterface<HostileInstallCase> {};

TEST_P(PackCommandHostileTest, RefusesAndWritesNothing) {
  const HostileInstallCase& hostile = GetParam();
  const fs::path pack = PackWith(hostile.extra);
  const auto before = FolderSnapshot(scratch);
  for (const char* command : {"--install-pack", "--preview"}) {
    std::vector<std::string> arguments = {command, Utf8Of(pack), "--game-dir", kGame};
    if (std::string(command) == "--preview") arguments = {"--preview", "--pack", Utf8Of(pack)};
    const ToolResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2) << command;
    EXPECT_THAT(result.standardError, HasSubstr("`" + hostile.extra.name + "`")) << command;
    if (arguments[0] == "--install-pack") {
      EXPECT_THAT(result.standardError, HasSubstr(hostile.said));
    }
  }
  EXPECT_EQ(FolderSnapshot(scratch), before) << "a refused pack wrote something";
  const ToolResult checked = Run({"--check", "--pack", Utf8Of(pack), "--game-dir", kGame});
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_THAT(checked.standardOutput, HasSubstr("it would not be installed"));
}

INSTANTIATE_TEST_SUITE_P(
    Packs, PackCommandHostileTest,
    ::testing::Values(
        HostileInstallCase{"Program",
                           {"x.asi", {'M', 'Z'}},
                           "this pack holds a program, `x.asi`: Velomark packs hold only a "
                           "settings file and pictures; nothing was installed"},
        HostileInstallCase{"ClimbsOut", {"../../evil.ini", {'x'}}, "climbs out"},
        HostileInstallCase{"Link", {"star/star.png", {'/', 'e', 't', 'c'}, 0120777}, "a link"},
        HostileInstallCase{
            "ProgramAsPicture", {"crosshairs/smg.png", {0x7F, 'E', 'L', 'F'}}, "a program"}),
    [](const ::testing::TestParamInfo<HostileInstallCase>& param) { return param.param.label; });

TEST_F(PackCommandTest, RefusesSettingsThatKeepThePluginOffAndPicturesThatDoNotDecode) {
  const std::string broken = SettingsFile::Complete().Remove("Money", "fX").Text();
  for (const auto& [label, files] : std::map<std::string, std::vector<ZipFileToWrite>>{
           {"settings", {{"Velomark.ini", {broken.begin(), broken.end()}}}},
           {"picture", {{"characters/3.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,
                                              0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 8,
                                              0,    0,   0,   8,   8,    6,    0,    0,    0}}}}}) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(Utf8Of(scratch / "bad.zip"), WriteZip(files), error));
    const auto before = FolderSnapshot(game);
    const ToolResult result = Run({"--install-pack", "bad.zip", "--game-dir", kGame});
    EXPECT_EQ(result.exitCode, 2) << label;
    EXPECT_THAT(result.standardError, HasSubstr("nothing was installed")) << label;
    EXPECT_EQ(FolderSnapshot(game), before) << label;
  }
}

// A failure the checks before writing do not foresee (a folder where a texture should be: the
// rename onto it fails) comes after the settings and most textures are written: all of them are
// put back, and the backup that is no longer needed goes.
TEST_F(PackCommandTest, AFailureMidwayLeavesTheOldHudWhole) {
  fs::remove(Plugin() / "characters" / "9.png");
  fs::create_directories(Plugin() / "characters" / "9.png" / "in the way");
  const auto before = FolderSnapshot(game);
  InstallIsRefusedSaying({"9.png", "the HUD is as it was"});
  auto after = FolderSnapshot(game);
  after.erase("SAMPFUNCS/Velomark/Velomark.ini.bak");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(fs::is_empty(Plugin() / "backups"));
}

// A texture of the player's larger than a pack may hold: the backup could not be put back by an
// undo, so nothing is installed over it.
TEST_F(PackCommandTest, AHudItCouldNotPutBackIsNotInstalledOver) {
  std::vector<uint8_t> large = FileBytes(Plugin() / "star" / "star.png");
  large.resize(large.size() + (5u << 20), 0);  // after the picture's end, as some editors pad
  {
    std::ofstream star(Plugin() / "star" / "star.png", std::ios::binary | std::ios::trunc);
    star.write(reinterpret_cast<const char*>(large.data()),
               static_cast<std::streamsize>(large.size()));
  }
  const auto before = FolderSnapshot(game);
  InstallIsRefusedSaying({"star.png", "nothing was installed"});
  EXPECT_EQ(FolderSnapshot(game), before);
}

#ifndef _WIN32
// A texture folder the player may not write (root runs the tool as nobody, in a game folder
// nobody owns but for that folder): refused before anything is written.
TEST_F(PackCommandTest, AReadOnlyTextureFolderRefusesBeforeWriting) {
  if (geteuid() != 0) {
    fs::permissions(Plugin() / "characters",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  } else {
    ASSERT_EQ(std::system(("chown -R 65534:65534 '" + Utf8Of(game) + "' '" +
                           Utf8Of(scratch / "other.zip") + "' && chown -R 0:0 '" +
                           Utf8Of(Plugin() / "characters") + "' && chmod 755 '" +
                           Utf8Of(Plugin() / "characters") + "'")
                              .c_str()),
              0);
  }
  const auto before = FolderSnapshot(game);
  const std::string runAs = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                                           : "";
  const std::string command = "cd '" + Utf8Of(scratch) + "' && " + runAs + "'" + VELOMARK_SIM_PATH +
                              "' --install-pack other.zip --game-dir '" + kGame + "' " +
                              ">out.txt 2>err.txt";
  EXPECT_NE(std::system(command.c_str()), 0);
  std::ifstream err(scratch / "err.txt");
  const std::string said((std::istreambuf_iterator<char>(err)), {});
  EXPECT_THAT(said, HasSubstr("characters"));
  EXPECT_THAT(said, HasSubstr("nothing was installed"));
  fs::remove(scratch / "out.txt");
  fs::remove(scratch / "err.txt");
  EXPECT_EQ(FolderSnapshot(game), before);
}
#endif

TEST_F(PackCommandTest, PreviewsAPackBesideItWithoutTouchingTheGameFolder) {
  const auto before = FolderSnapshot(game);
  const ToolResult result = Run({"--preview", "--pack", "other.zip", "--game-dir", kGame});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(FolderSnapshot(game), before);
  const fs::path folder = scratch / "other preview";
  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_GT(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 10);
}

TEST_F(PackCommandTest, ChecksAPackWithoutTouchingTheGameFolder) {
  const auto before = FolderSnapshot(game);
  const ToolResult result = Run({"--check", "--pack", "other.zip", "--game-dir", kGame});
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
  EXPECT_THAT(result.standardOutput, HasSubstr("pack OK"));
  EXPECT_EQ(FolderSnapshot(game), before);
}

TEST_F(PackCommandTest, MakesNoGameFolderThatIsNotThere) {
  const ToolResult result = Run({"--install-pack", "other.zip", "--game-dir", "typo"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.standardError, HasSubstr("there is no game folder"));
  EXPECT_FALSE(fs::exists(scratch / "typo"));
}

TEST_F(PackCommandTest, LayoutOnlyAndLookOnlyTogetherAreRefused) {
  const ToolResult result =
      Run({"--install-pack", "other.zip", "--layout-only", "--look-only", "--game-dir", kGame});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.standardError, HasSubstr("give one of them"));
}

}  // namespace
