// The layout editor's HUD packs over HTTP, as its page uses them: a pack tried beside the
// installed HUD writes nothing to the game folder; an install, an undo and going back to the
// bundled HUD change it as the pack commands do, and the editor follows (a save after an install
// meets no false conflict, a preview draws the textures now installed); sharing gives the
// command's pack.
#ifndef _WIN32

#  include <sys/wait.h>
#  include <unistd.h>

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>
#  include <nlohmann/json.hpp>

#  include <fstream>
#  include <map>
#  include <string>
#  include <vector>

#  include "sim/zip/zip_writer.h"
#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::HasSubstr;

const char* const kPlugin = "SAMPFUNCS/Velomark/";

std::string ReadBytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> BytesOfText(const std::string& text) { return {text.begin(), text.end()}; }

json BodyOf(const Answer& answer) { return json::parse(answer.Body(), nullptr, false); }

// The game folder's files without the backups, which an install adds and its undo removes.
std::map<std::string, std::string> HudFiles(const fs::path& game) {
  std::map<std::string, std::string> files = Snapshot(game);
  std::erase_if(files,
                [](const auto& file) { return file.first.find("backups/") != std::string::npos; });
  return files;
}

// The same without the settings file's own backup, which holds the file each write replaced.
std::map<std::string, std::string> HudFilesWithoutBak(const fs::path& game) {
  std::map<std::string, std::string> files = HudFiles(game);
  files.erase("SAMPFUNCS/Velomark/Velomark.ini.bak");
  return files;
}

class EditorPacksTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    game = MakeGameDir(SettingsFile::Complete().Set("Money", "fX", "600"));
    // Another HUD: its settings put the money elsewhere, its 0 is the player's 8.
    packSettings = SettingsFile::Complete().Set("Money", "fX", "500").Text();
    otherGlyph = ReadBytes(game / kPlugin / "characters" / "8.png");
  }

  void TearDown() override {
    const int status = editor.Stop();
    if (status != -1) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    SimToolTest::TearDown();
  }

  void StartEditor(const std::vector<std::string>& runAs = {}) {
    std::string error;
    ASSERT_TRUE(editor.Start(game, error, runAs)) << error;
  }

  std::string Pack(bool layout, bool look) const {
    std::vector<ZipFileToWrite> files;
    if (layout) files.push_back({"Velomark.ini", BytesOfText(packSettings)});
    if (look) files.push_back({"characters/0.png", BytesOfText(otherGlyph)});
    files.push_back({"Read me.txt", BytesOfText("a HUD\r\n")});
    const std::vector<uint8_t> zip = WriteZip(std::move(files));
    return {zip.begin(), zip.end()};
  }

  Answer Try(const std::string& zip) const {
    return editor.Send(editor.Post("/api/pack/try", zip, {{"Content-Type", "application/zip"}}));
  }
  Answer Call(const std::string& path, const std::string& body = "{}") const {
    return editor.Send(editor.Post(path, body));
  }
  // The frame of the money changing, from the installed HUD or the pack.
  std::string Frame(const std::string& stage) const {
    const Answer answer = Call("/api/preview", R"({"values": {}, "moneyChange": 1234, "game": )"
                                               R"({"money": 8000}, "stage": ")" +
                                                   stage + "\"}");
    EXPECT_EQ(answer.status, 200) << stage << ": " << answer.text.substr(0, 300);
    return answer.Body();
  }

  EditorProcess editor;
  fs::path game;
  std::string packSettings;
  std::string otherGlyph;
};

// Each kind of pack a player mixes: its parts shown, and a layout-only pack drawn with the
// player's textures, a look-only one with the player's layout; the game folder untouched.
TEST_F(EditorPacksTest, TriedPackWritesNothingToTheGameFolder) {
  StartEditor();
  const auto before = Snapshot(game);
  const std::string installed = Frame("installed");
  struct Kind {
    const char* what;
    bool layout, look;
  };
  for (const Kind& kind : {Kind{"layout only", true, false}, Kind{"look only", false, true},
                           Kind{"both", true, true}}) {
    const Answer tried = Try(Pack(kind.layout, kind.look));
    ASSERT_EQ(tried.status, 200) << kind.what << ": " << tried.text;
    const json pack = BodyOf(tried)["pack"];
    EXPECT_EQ(pack["layout"], kind.layout) << kind.what;
    EXPECT_EQ(pack["look"], kind.look) << kind.what;
    EXPECT_EQ(pack["notInstalled"], json::array({"Read me.txt"})) << kind.what;
    EXPECT_EQ(pack["installable"], true) << kind.what << ": " << pack.dump();
    EXPECT_NE(Frame("pack"), installed) << kind.what << ": the pack is drawn as the installed HUD";
    EXPECT_EQ(Frame("installed"), installed) << kind.what << ": the installed HUD changed";
  }
  // The full pack's parts one at a time: each is the pack of that part alone.
  ASSERT_EQ(Call("/api/pack/show", R"({"part": "look"})").status, 200);
  const std::string lookPart = Frame("pack");
  ASSERT_EQ(Try(Pack(false, true)).status, 200);
  EXPECT_EQ(Frame("pack"), lookPart)
      << "the look of a full pack is not drawn with the player's layout";
  EXPECT_EQ(Call("/api/pack/show", R"({"part": "layout"})").status, 422)
      << "a look-only pack showed a layout";
  ASSERT_EQ(Call("/api/pack/forget").status, 200);
  EXPECT_EQ(Call("/api/preview", R"({"values": {}, "stage": "pack"})").status, 409);
  EXPECT_TRUE(Snapshot(game) == before) << "trying a pack changed the game folder";
}

// After an install the page's next save is from the revision the install answered with: no
// conflict, and the textures drawn are the ones installed (no stale cache).
TEST_F(EditorPacksTest, InstallThenSaveMeetsNoFalseConflict) {
  StartEditor();
  const std::string oldRevision = BodyOf(editor.Send(editor.GetApi("/api/settings")))["revision"];
  ASSERT_EQ(Try(Pack(true, true)).status, 200);
  const std::string tried = Frame("pack");
  const Answer installed = Call("/api/pack/install", R"({"part": "both"})");
  ASSERT_EQ(installed.status, 200) << installed.text;
  const json answer = BodyOf(installed);
  EXPECT_NE(answer["revision"], oldRevision);
  EXPECT_EQ(answer["values"]["Money.fX"], "500");
  EXPECT_EQ(ReadBytes(game / kPlugin / "Velomark.ini"), packSettings);
  EXPECT_EQ(ReadBytes(game / kPlugin / "characters" / "0.png"), otherGlyph);
  EXPECT_EQ(Frame("installed"), tried) << "the installed HUD is not drawn as the pack was";

  const Answer saved = Call("/api/save", R"({"values": {"Money.fX": "510"}, "revision": ")" +
                                             answer["revision"].get<std::string>() + "\"}");
  EXPECT_EQ(saved.status, 200) << saved.text;
  EXPECT_THAT(ReadBytes(game / kPlugin / "Velomark.ini"), HasSubstr("510"));
}

// Undo puts back every file byte for byte, and the editor draws the old textures again.
TEST_F(EditorPacksTest, UndoRestoresTheHudByteForByte) {
  StartEditor();
  const auto before = HudFiles(game);
  const std::string installed = Frame("installed");
  ASSERT_EQ(Try(Pack(true, true)).status, 200);
  const Answer look = Call("/api/pack/install", R"({"part": "look"})");
  ASSERT_EQ(look.status, 200) << look.text;
  EXPECT_EQ(BodyOf(look)["done"]["written"], json::array({"characters/0.png"}));
  EXPECT_EQ(BodyOf(look)["done"]["changed"], json::array({"characters/0.png"}));
  EXPECT_NE(Frame("installed"), installed) << "the new look is not drawn";
  const Answer undone = Call("/api/pack/undo");
  ASSERT_EQ(undone.status, 200) << undone.text;
  EXPECT_TRUE(HudFiles(game) == before) << "undo did not put the HUD back byte for byte";
  EXPECT_EQ(Frame("installed"), installed) << "the old look is not drawn after the undo";
  EXPECT_EQ(Call("/api/pack/undo").status, 422) << "an undo with no install left";
}

// The bundled HUD is installed like a pack, and the install is undone like any other.
TEST_F(EditorPacksTest, BackToTheBundledHudIsAnUndoableInstall) {
  fs::copy_file(game / kPlugin / "characters" / "8.png", game / kPlugin / "star" / "star.png",
                fs::copy_options::overwrite_existing);
  StartEditor();
  const auto before = HudFilesWithoutBak(game);
  const fs::path bundled = fs::path(VELOMARK_SOURCE_DIR) / "assets" / kPlugin;
  const Answer look = Call("/api/pack/bundled", R"({"part": "look"})");
  ASSERT_EQ(look.status, 200) << look.text;
  EXPECT_EQ(ReadBytes(game / kPlugin / "star" / "star.png"), ReadBytes(bundled / "star/star.png"));
  EXPECT_THAT(ReadBytes(game / kPlugin / "Velomark.ini"), HasSubstr("600")) << "the layout went";
  const Answer both = Call("/api/pack/bundled", R"({"part": "both"})");
  ASSERT_EQ(both.status, 200) << both.text;
  EXPECT_EQ(ReadBytes(game / kPlugin / "Velomark.ini"), ReadBytes(bundled / "Velomark.ini"));
  EXPECT_EQ(BodyOf(both)["values"]["Money.fX"],
            BodyOf(editor.Send(editor.GetApi("/api/settings")))["values"]["Money.fX"]);
  ASSERT_EQ(Call("/api/pack/undo").status, 200);
  ASSERT_EQ(Call("/api/pack/undo").status, 200);
  EXPECT_TRUE(HudFilesWithoutBak(game) == before) << "two undos did not put the HUD back";
}

// Sharing from the page gives the very pack --export-pack writes of the same HUD and words.
TEST_F(EditorPacksTest, SharingGivesTheExportCommandsPack) {
  StartEditor();
  const Answer shared = Call("/api/pack/share", R"({"name": "Clean", "author": "me"})");
  ASSERT_EQ(shared.status, 200) << shared.text.substr(0, 300);
  const json download = BodyOf(shared)["download"];
  EXPECT_EQ(download["name"], "Clean.zip");
  const ToolResult exported = Run({"--export-pack", "exported.zip", "--game-dir", game.string(),
                                   "--name", "Clean", "--author", "me"});
  ASSERT_EQ(exported.exitCode, 0) << exported.standardError;
  EXPECT_EQ(FromBase64(download["base64"]), ReadBytes(scratch / "exported.zip"));
}

// A game folder the player may not write: the install says what to do, as a save does, and the
// bundled HUD is offered to put in place by hand.
TEST_F(EditorPacksTest, UnwritableGameFolderGetsTheSavesAdvice) {
  std::vector<std::string> runAs;
  if (geteuid() == 0) {
    runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  } else {
    fs::permissions(game / kPlugin, fs::perms::owner_write, fs::perm_options::remove);
  }
  StartEditor(runAs);
  const auto before = Snapshot(game);
  const Answer answer = Call("/api/pack/bundled", R"({"part": "both"})");
  EXPECT_EQ(answer.status, 403) << answer.text;
  EXPECT_THAT(answer.text, HasSubstr("run it as administrator, or move the game out of "
                                     "Program Files"));
  EXPECT_FALSE(BodyOf(answer)["download"]["base64"].get<std::string>().empty());
  EXPECT_TRUE(Snapshot(game) == before) << "a refused install changed the game folder";
}

// velomark-sim --edit --pack FILE: the page opens with the pack tried; a refused pack is refused
// before anything is served.
TEST_F(EditorPacksTest, EditWithAPackOpensTrying) {
  const fs::path pack = scratch / "their HUD.zip";
  std::ofstream(pack, std::ios::binary) << Pack(true, true);
  editor.portOption = {"--port", "0", "--pack", pack.string()};
  StartEditor();
  const json settings = BodyOf(editor.Send(editor.GetApi("/api/settings")));
  EXPECT_EQ(settings["pack"]["part"], "both") << settings["pack"].dump();
  editor.Stop();

  const fs::path hostile = scratch / "hostile.zip";
  const std::vector<uint8_t> zip = WriteZip({{"x.asi", BytesOfText("MZ")}});
  std::ofstream(hostile, std::ios::binary)
      .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  const ToolResult refused = Run({"--edit", "--no-browser", "--port", "0", "--game-dir",
                                  game.string(), "--pack", hostile.string()});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_THAT(refused.standardError, HasSubstr("x.asi"));
}

}  // namespace

// A pack whose layout would leave the player without widgets is refused through the same check
// as --install-pack, nothing written, with the widgets named for the page to ask about; the
// player's word ("anyway") installs it.
TEST_F(EditorPacksTest, InstallOfALostHudWaitsForThePlayersWord) {
  packSettings = SettingsFile::Complete().Set("Money", "fX", "1700").Text();
  StartEditor();
  ASSERT_EQ(Try(Pack(true, true)).status, 200);
  const auto before = Snapshot(game);
  const Answer refused = Call("/api/pack/install", R"({"part": "both"})");
  ASSERT_EQ(refused.status, 409) << refused.text;
  const json answer = BodyOf(refused);
  EXPECT_EQ(answer["lost"], json::parse(R"([{"widget": "Money", "standardKeys": ["bMoney"]}])"))
      << answer.dump();
  EXPECT_EQ(answer["askAnyway"], true);
  EXPECT_THAT(answer["error"].get<std::string>(), HasSubstr("nothing was installed"));
  EXPECT_TRUE(Snapshot(game) == before) << "a refused install changed the game folder";

  EXPECT_EQ(Call("/api/pack/install", R"({"part": "both", "anyway": "yes"})").status, 400);
  const Answer installed = Call("/api/pack/install", R"({"part": "both", "anyway": true})");
  ASSERT_EQ(installed.status, 200) << installed.text;
  EXPECT_EQ(ReadBytes(game / kPlugin / "Velomark.ini"), packSettings);
}

#endif  // _WIN32
