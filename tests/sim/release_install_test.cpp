// velomark-sim --install-release as a player runs it: version N installed and tuned, updated to a
// build of N+1 whose bundled settings file has one key more; undo brings N back byte for byte.
// The releases are made here, as scripts/tools/pack_plugin.sh lays them out, by our zip writer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/sha256.h"
#include "sim/zip/zip_writer.h"
#include "tests/sim/sim_tool.h"

#ifdef _WIN32
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <unistd.h>
#endif

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using Files = FolderFiles;

// Each char becomes one byte as it stands, with no change of encoding.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Paths relative to the game folder, the same as the names inside a release zip.
const std::string kPlugin = "SAMPFUNCS/Velomark.sf";
const std::string kFolder = "SAMPFUNCS/Velomark/";
const std::string kSettings = kFolder + "Velomark.ini";
// In a release zip only; Installed drops it, and an update must not write it into the game folder.
const std::string kList = kFolder + "Bundled textures.txt";
// The texture the player drew for themselves.
const std::string kPlayersTexture = kFolder + "characters/5.png";

// The bundled textures, by their names in a release.
Files BundledTextures() {
  Files textures;
  // Names come from FolderSnapshot relative to assets, so they begin with kFolder; ReleaseFiles
  // cuts that prefix off for the list.
  const fs::path assets = fs::path(VELOMARK_SOURCE_DIR) / "assets";
  for (const auto& [name, bytes] : FolderSnapshot(assets)) {
    if (name.ends_with(".png")) textures[name] = bytes;
  }
  // A change in the number of bundled textures fails here. The map is still returned, so the test
  // goes on.
  EXPECT_EQ(textures.size(), 18u);
  return textures;
}

// The line N+1's bundled settings file adds, with its comment, after its neighbour: a key named
// so that no setting added for real takes its name.
const std::string kNeighbour = "fLetterOffset=1.0";
// The new key's name; the EXPECT in BundledSettings fails if the assets ever gain a key by this
// name.
const std::string kNewKeyName = "fNextVersionKey";
const std::string kNewKey =
    "; " + kNewKeyName + ": a key only the next version reads.\n" + kNewKeyName + "=1.5";

// Version 1 is the asset file unchanged. Version 2 is the same text with kNewKey inserted.
std::string BundledSettings(int version) {
  std::ifstream file(
      fs::path(VELOMARK_SOURCE_DIR) / "assets" / "SAMPFUNCS" / "Velomark" / "Velomark.ini",
      std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), {});
  if (version == 2) {
    EXPECT_EQ(text.find(kNewKeyName), std::string::npos)
        << "the bundled settings hold " << kNewKeyName << ", the key the next version's adds here: "
        << "name another in kNewKeyName";
    // The search starts at the [Money] header, so only a neighbour line inside or after that
    // section counts.
    const size_t at = text.find(kNeighbour + "\n", text.find("[Money]"));
    EXPECT_NE(at, std::string::npos);
    // Inserting just past the neighbour's "\n" makes the comment and the key the two lines that
    // follow it.
    text.insert(at + kNeighbour.size() + 1, kNewKey + "\n");
  }
  return text;
}

// Release N: the bundled files, its plug-in; release 2 changes every texture (each takes the
// next one's picture) and adds a key. Its list names the textures of both.
Files ReleaseFiles(int version) {
  // Release N as a name-to-bytes map; AsZipFiles and WriteZip turn it into an archive.
  const Files bundled = BundledTextures();
  Files files;
  // The plug-in's bytes differ by version, so a replaced plug-in can be told from the old one.
  files[kPlugin] = Bytes("MZ the plug-in, version " + std::to_string(version));
  files[kSettings] = Bytes(BundledSettings(version));
  files[kFolder + "Read me.txt"] = Bytes("Velomark " + std::to_string(version) + "\r\n");
  std::string list = "# SHA-256 of every bundled texture\r\n";
  for (auto it = bundled.begin(); it != bundled.end(); ++it) {
    // Version 2 gives each texture the next name's bytes, and the last wraps to the first. With
    // textures a, b, c: a gets b's picture, b gets c's, c gets a's.
    auto next = std::next(it) == bundled.end() ? bundled.begin() : std::next(it);
    const std::string name = it->first.substr(kFolder.size());
    files[it->first] = version == 1 ? it->second : next->second;
    // One "digest, two spaces, name" line per texture with CRLF ends. In version 2 each name gets
    // a second line, so both its old and new digests are listed.
    list += Sha256Hex(it->second) + "  " + name + "\r\n";
    if (version == 2) list += Sha256Hex(next->second) + "  " + name + "\r\n";
  }
  files[kList] = Bytes(list);
  return files;
}

std::vector<ZipFileToWrite> AsZipFiles(const Files& files) {
  std::vector<ZipFileToWrite> zip;
  // One zip entry per map entry, named by its map key.
  for (const auto& [name, bytes] : files) zip.push_back({name, bytes});
  return zip;
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  // Parent folders are made first, since the atomic write does not create them.
  fs::create_directories(file.parent_path());
  std::string error;
  // A failed ASSERT returns only from this helper, so the calling test carries on.
  ASSERT_TRUE(WriteFileAtomically(Utf8Of(file), bytes, error)) << error;
}

// What a release leaves in a game folder unzipped there by hand.
Files Installed(const Files& release) {
  Files installed = release;
  installed.erase(kList);
  return installed;
}

class ReleaseInstallTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    // A non-ASCII folder name makes every path pass through the UTF-8 conversions.
    game = scratch / "Игра é";
    // Version 1 as unzipped by hand; version 2's zip waits beside the game folder.
    for (const auto& [name, bytes] : Installed(ReleaseFiles(1))) WriteBytes(game / name, bytes);
    WriteBytes(scratch / "Velomark.zip", WriteZip(AsZipFiles(ReleaseFiles(2))));
  }

  // The player's own: a tuned settings file in the form given, and a texture of their own.
  std::string Tune(const std::string& eol, const std::string& start = "",
                   const std::string& note = "") {
    // Starts from version 1's settings with LF ends and makes two values the player's own.
    std::string text = BundledSettings(1);
    // 8 and 15 are the lengths of the replaced texts. fX is searched from [Money] so only that
    // section's fX changes.
    text.replace(text.find("fX=610.0", text.find("[Money]")), 8, "fX=600.0");
    text.replace(text.find("iFullColorR=255"), 15, "iFullColorR=12");
    // An extra comment line and a key unknown to the plug-in; an update must keep both.
    text += "; " + note + "mine\nunknownKey=kept\n";
    std::string withEnds;
    // Every LF becomes eol, so with "\r\n" the whole file, appended lines included, has CRLF ends.
    for (const char c : text) withEnds += c == '\n' ? eol : std::string(1, c);
    WriteBytes(game / kSettings, Bytes(start + withEnds));
    // A player-owned texture; the update must leave its bytes as they are.
    WriteBytes(game / kPlayersTexture, BundledTextures().at(kFolder + "star/star.png"));
    // Returns the exact bytes written, with start and line ends, to compare against the .bak and
    // the merged file.
    return start + withEnds;
  }

  ToolResult Update(const std::string& zip = "Velomark.zip") {
    // Only the folder's name is passed, so the tool resolves it relative to where Run starts it.
    return Run({"--install-release", zip, "--game-dir", Utf8Of(game.filename())});
  }

  fs::path game;
};

// How a player's editor might have saved the settings file.
struct SavedForm {
  const char* label;
  std::string eol;
  // Bytes before the first line, such as a byte-order mark.
  std::string start;
  // Text put into the appended comment, so the file can hold bytes that are not UTF-8.
  std::string note;
};

void PrintTo(const SavedForm& form, std::ostream* out) { *out << form.label; }

class ReleaseInstallFormTest : public ReleaseInstallTest,
                               public ::testing::WithParamInterface<SavedForm> {};

TEST_P(ReleaseInstallFormTest, KeepsWhatThePlayerSetAndUndoBringsTheOldVersionBack) {
  const SavedForm& form = GetParam();
  const std::string tuned = Tune(form.eol, form.start, form.note);
  // The whole folder before the update; undo must bring back exactly this.
  const Files before = FolderSnapshot(game);

  const ToolResult updated = Update();
  ASSERT_EQ(updated.exitCode, 0) << updated.standardError;
  const Files release = ReleaseFiles(2);
  const Files after = FolderSnapshot(game);
  EXPECT_EQ(after.at(kPlugin), release.at(kPlugin)) << "the plug-in is not the new one";
  // The update must keep the player's texture, whatever the release holds under that name.
  EXPECT_EQ(after.at(kPlayersTexture), before.at(kPlayersTexture)) << "the player's texture";
  for (const auto& [name, bytes] : release) {
    // Every other release texture must now hold version 2's bytes.
    if (name.ends_with(".png") && name != kPlayersTexture) {
      EXPECT_EQ(after.at(name), bytes) << name << " is not the new version's";
    }
  }
  // The new key after its neighbour with its comment, in the file's line ends; all else as it was.
  std::string wanted = tuned;
  const std::string neighbour = kNeighbour + form.eol;
  // Looked for with the file's own line end and from [Money], as BundledSettings inserted it.
  const size_t at = wanted.find(neighbour, wanted.find("[Money]"));
  std::string added = kNewKey + "\n";
  std::string addedWithEnds;
  for (const char c : added) addedWithEnds += c == '\n' ? form.eol : std::string(1, c);
  // Expected result: the tuned bytes with the two new lines in the player's line ends after the
  // neighbour, and nothing else changed.
  wanted.insert(at + neighbour.size(), addedWithEnds);
  EXPECT_EQ(after.at(kSettings), Bytes(wanted));
  // The backup holds the tuned file as it stood before the update.
  EXPECT_EQ(after.at(kSettings + ".bak"), Bytes(tuned)) << "kept as the editor keeps it";
  EXPECT_FALSE(after.contains(kList)) << "the install wrote a file that is not the plug-in's";
  // Release 2's read-me differs ("Velomark 2"), yet the old one stays.
  EXPECT_EQ(after.at(kFolder + "Read me.txt"), before.at(kFolder + "Read me.txt"));

  // SetUp writes no SHA256SUMS, so the tool says so and installs anyway.
  EXPECT_THAT(updated.standardOutput, HasSubstr("no SHA256SUMS beside Velomark.zip"));
  EXPECT_THAT(updated.standardOutput, HasSubstr("replaced: SAMPFUNCS/Velomark.sf\n"));
  EXPECT_THAT(updated.standardOutput, HasSubstr("kept (yours): " + kPlayersTexture + "\n"));
  EXPECT_THAT(updated.standardOutput, HasSubstr("replaced: " + kFolder + "star/star.png\n"));
  EXPECT_THAT(updated.standardOutput, HasSubstr("key added: [Money] " + kNewKeyName + "\n"));

  const ToolResult undone = Run({"--undo-install", "--game-dir", Utf8Of(game.filename())});
  ASSERT_EQ(undone.exitCode, 0) << undone.standardError;
  Files back = FolderSnapshot(game);
  // The .bak is left behind by the update and is not part of version 1, so it is dropped before
  // comparing.
  back.erase(kSettings + ".bak");
  EXPECT_THAT(Differences(back, before), ::testing::IsEmpty())
      << "undo did not bring version 1 back byte for byte";
  // A successful undo leaves no backups behind.
  EXPECT_TRUE(fs::is_empty(game / kFolder / "backups"));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReleaseInstallFormTest,
    ::testing::Values(SavedForm{"LineFeeds", "\n", "", ""},
                      SavedForm{"NotepadCrLfAndBom", "\r\n", "\xEF\xBB\xBF", ""},
                      // Windows-1251, as Notepad saves "ANSI" on a Russian system.
                      SavedForm{"AnsiCodePage", "\r\n", "", "\xEC\xEE\xE9 "}),
    [](const ::testing::TestParamInfo<SavedForm>& param) { return param.param.label; });

TEST_F(ReleaseInstallTest, ChecksTheSumsBesideTheZipAndUpdatingAgainWritesNothing) {
  // SHA256SUMS is written after the zip, since its line holds the zip's own digest.
  Tune("\r\n");
  const std::string sum = Sha256Hex(FileBytes(scratch / "Velomark.zip"));
  WriteBytes(scratch / "SHA256SUMS",
             Bytes(std::string(64, '0') + "  VelomarkTools.zip\n" + sum + "  Velomark.zip\n"));
  const ToolResult first = Update();
  ASSERT_EQ(first.exitCode, 0) << first.standardError;
  EXPECT_THAT(first.standardOutput, HasSubstr("Velomark.zip matches its line in SHA256SUMS"));
  const Files updated = FolderSnapshot(game);
  // A second run of the same release finds every file already as it would write it.
  const ToolResult again = Update();
  ASSERT_EQ(again.exitCode, 0) << again.standardError;
  EXPECT_THAT(again.standardOutput, HasSubstr("nothing was written"));
  EXPECT_THAT(Differences(FolderSnapshot(game), updated), ::testing::IsEmpty());
}

// An update names the read-me it left out, and the undo as the player started it: the option
// from a shell, the tool from Update Velomark.cmd (--from-tools).
TEST_F(ReleaseInstallTest, SaysWhatItLeftOutAndHowToUndoIt) {
  Tune("\r\n");
  for (const auto& [extra, undo] :
       {std::pair<std::vector<std::string>, std::string>{{}, " (--undo-install puts it back)\n"},
        {{"--from-tools"}, " (Undo last install.cmd puts it back)\n"}}) {
    std::vector<std::string> arguments = {"--install-release", "Velomark.zip", "--game-dir",
                                          Utf8Of(game.filename())};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const ToolResult updated = Run(arguments);
    ASSERT_EQ(updated.exitCode, 0) << updated.standardError;
    EXPECT_THAT(updated.standardOutput, HasSubstr("left out: " + kFolder +
                                                  "Read me.txt (not part of the plug-in or its "
                                                  "HUD)\n"));
    EXPECT_THAT(updated.standardOutput, HasSubstr(undo));
    // The read-me is reported as left out, never as not installed.
    EXPECT_THAT(updated.standardOutput, ::testing::Not(HasSubstr("not installed")));
    ASSERT_EQ(Run({"--undo-install", "--game-dir", Utf8Of(game.filename())}).exitCode, 0);
  }
}

// Undo after an update removes a plug-in the update added; a pack's install and undo after an
// update leave the new plug-in alone.
TEST_F(ReleaseInstallTest, UndoPutsThePluginBackOnlyAfterAnUpdate) {
  Tune("\n");
  // Without its plug-in, version 1 is a folder where the update adds the plug-in rather than
  // replacing it.
  fs::remove(game / kPlugin);
  const Files before = FolderSnapshot(game);
  ASSERT_EQ(Update().exitCode, 0);
  EXPECT_EQ(FileBytes(game / kPlugin), ReleaseFiles(2).at(kPlugin));
  const Files updated = FolderSnapshot(game);
  // A one-texture pack, installed over the update and then undone.
  WriteBytes(scratch / "pack.zip",
             WriteZip({{"characters/0.png", BundledTextures().at(kFolder + "star/star.png")}}));
  const std::string gameName = Utf8Of(game.filename());
  const ToolResult installed = Run({"--install-pack", "pack.zip", "--game-dir", gameName});
  ASSERT_EQ(installed.exitCode, 0) << installed.standardError;
  ASSERT_EQ(Run({"--undo-install", "--game-dir", gameName}).exitCode, 0);
  // Undoing the pack must return to the updated state, keeping version 2's plug-in.
  EXPECT_THAT(Differences(FolderSnapshot(game), updated), ::testing::IsEmpty())
      << "undoing the pack's install changed the update";
  // The second undo reverses the update itself and must remove the plug-in it added.
  const ToolResult undone = Run({"--undo-install", "--game-dir", gameName});
  ASSERT_EQ(undone.exitCode, 0) << undone.standardError;
  Files back = FolderSnapshot(game);
  back.erase(kSettings + ".bak");
  EXPECT_THAT(Differences(back, before), ::testing::IsEmpty())
      << "undoing the update left its plug-in behind";
}

// The file held as a running game holds its loaded plug-in, for as long as this lives: on
// Windows open without letting anyone else write it; elsewhere under a lock (flock), which the
// tool takes for the same.
class HeldFile {
 public:
  explicit HeldFile(const fs::path& file) {
#ifdef _WIN32
    // FILE_SHARE_READ lets others read only; any open for writing or deleting fails while the
    // handle lives.
    handle_ = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "cannot hold " << Utf8Of(file);
#else
    // O_CLOEXEC keeps this descriptor, and with it the lock, from passing into processes the test
    // starts.
    descriptor_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(descriptor_, 0) << "cannot open " << Utf8Of(file);
    // LOCK_NB makes a lock already held fail at once rather than wait. flock is advisory and binds
    // only because the tool takes it too.
    EXPECT_EQ(flock(descriptor_, LOCK_EX | LOCK_NB), 0) << "cannot lock " << Utf8Of(file);
#endif
  }
  // Not copyable: two copies would close the same handle or descriptor twice.
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  // Releasing at scope end stands for closing the game in the tests.
  ~HeldFile() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
    if (descriptor_ >= 0) close(descriptor_);
#endif
  }

 private:
#ifdef _WIN32
  // Left invalid when the open fails, so the destructor closes nothing.
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int descriptor_ = -1;
#endif
};

// While the game runs, its plug-in cannot be replaced: the update, and the undo of one, say to
// close the game before they write anything, and write nothing; with the game closed both work.
TEST_F(ReleaseInstallTest, APluginInUseAsksToCloseTheGameAndWritesNothing) {
  Tune("\r\n");
  const std::string gameName = Utf8Of(game.filename());
  // The whole scratch folder, zip included, so a refusal that wrote anywhere shows up.
  const Files before = FolderSnapshot(scratch);
  {
    // Held only inside this block; the update after it runs with the game closed.
    const HeldFile running(game / kPlugin);
    const ToolResult refused = Update();
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.standardError, HasSubstr("Velomark.sf is in use"));
    EXPECT_THAT(refused.standardError, HasSubstr("close the game, then try again"));
    EXPECT_THAT(refused.standardError, HasSubstr("nothing was installed"));
    EXPECT_THAT(Differences(FolderSnapshot(scratch), before), ::testing::IsEmpty());
    EXPECT_FALSE(fs::exists(game / kFolder / "backups")) << "a backup was begun";
  }
  const ToolResult updated = Update();
  ASSERT_EQ(updated.exitCode, 0) << updated.standardError;
  const Files afterUpdate = FolderSnapshot(scratch);
  {
    // The same check for undo: held during the undo, it must refuse and change nothing.
    const HeldFile running(game / kPlugin);
    const ToolResult refused = Run({"--undo-install", "--game-dir", gameName});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.standardError, HasSubstr("close the game, then try again"));
    EXPECT_THAT(Differences(FolderSnapshot(scratch), afterUpdate), ::testing::IsEmpty());
  }
  const ToolResult undone = Run({"--undo-install", "--game-dir", gameName});
  ASSERT_EQ(undone.exitCode, 0) << undone.standardError;
  // With the game closed, undo brings version 1's plug-in back.
  EXPECT_EQ(FileBytes(game / kPlugin), ReleaseFiles(1).at(kPlugin));
}

// ---- Refused releases: the entry or file named, nothing written anywhere.

struct RefusedRelease {
  const char* label;
  // spoil edits the release's files and may fill sums. Empty sums means no SHA256SUMS is written.
  void (*spoil)(Files& release, std::string& sums);  // sums: SHA256SUMS beside it, if not empty
  const char* named;
};

void PrintTo(const RefusedRelease& refused, std::ostream* out) { *out << refused.label; }

class ReleaseInstallRefusalTest : public ReleaseInstallTest,
                                  public ::testing::WithParamInterface<RefusedRelease> {};

TEST_P(ReleaseInstallRefusalTest, IsRefusedWithTheEntryNamedAndNothingWritten) {
  const RefusedRelease& refused = GetParam();
  Tune("\r\n");
  Files release = ReleaseFiles(2);
  std::string sums;
  refused.spoil(release, sums);
  std::vector<ZipFileToWrite> zip = AsZipFiles(release);
  for (ZipFileToWrite& file : zip) {
    // 0120777 is a symbolic-link file type with all permission bits. This entry unpacks as a link
    // whose target is its content.
    if (file.name == "star/link.png") file.unixMode = 0120777;
  }
  WriteBytes(scratch / "spoilt.zip", WriteZip(zip));
  if (!sums.empty()) {
    // Every "REAL" in sums becomes the digest of the zip just written, so a line can match by
    // digest while naming another file.
    const std::string real = Sha256Hex(FileBytes(scratch / "spoilt.zip"));
    for (size_t at; (at = sums.find("REAL")) != std::string::npos;) sums.replace(at, 4, real);
    WriteBytes(scratch / "SHA256SUMS", Bytes(sums));
  }
  // Taken after the zip and sums are written: the refused run must add nothing to any folder.
  const Files before = FolderSnapshot(scratch);
  const ToolResult result = Update("spoilt.zip");
  // Standard output is printed if the exit code differs, to show what the tool did instead.
  EXPECT_EQ(result.exitCode, 2) << result.standardOutput;
  EXPECT_THAT(result.standardError, HasSubstr(refused.named));
  EXPECT_THAT(result.standardError, HasSubstr("nothing was installed"));
  EXPECT_THAT(Differences(FolderSnapshot(scratch), before), ::testing::IsEmpty())
      << "a refused release wrote something";
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseInstallRefusalTest,
    ::testing::Values(
        RefusedRelease{"AnotherProgram",
                       [](Files& r, std::string&) { r["SAMPFUNCS/helper.asi"] = Bytes("x"); },
                       "`SAMPFUNCS/helper.asi`"},
        RefusedRelease{"APluginElsewhere",
                       [](Files& r, std::string&) { r["old/SAMPFUNCS/Velomark.sf"] = Bytes("MZ"); },
                       "`old/SAMPFUNCS/Velomark.sf`"},
        RefusedRelease{"ThePluginAtTheTop",
                       [](Files& r, std::string&) { r["Velomark.sf"] = Bytes("MZ"); },
                       "this pack holds a program, `Velomark.sf`"},
        RefusedRelease{
            "AProgramAsATexture",
            [](Files& r, std::string&) { r[kFolder + "characters/0.png"] = Bytes("MZ"); },
            "`SAMPFUNCS/Velomark/characters/0.png`"},
        RefusedRelease{
            "AScriptAsTheReadMe",
            [](Files& r, std::string&) { r[kFolder + "Read me.txt"] = Bytes("#!/bin/sh"); },
            "a script, `SAMPFUNCS/Velomark/Read me.txt`"},
        RefusedRelease{"ALink", [](Files& r, std::string&) { r["star/link.png"] = Bytes("/etc"); },
                       "a link, `star/link.png`"},
        RefusedRelease{"ClimbsOut",
                       [](Files& r, std::string&) { r["SAMPFUNCS/../../x.ini"] = Bytes("x"); },
                       "`SAMPFUNCS/../../x.ini`"},
        RefusedRelease{"NoPlugin", [](Files& r, std::string&) { r.erase(kPlugin); },
                       "it lacks SAMPFUNCS/Velomark.sf"},
        RefusedRelease{"ATextureMissing",
                       [](Files& r, std::string&) { r.erase(kFolder + "characters/7.png"); },
                       "it lacks SAMPFUNCS/Velomark/characters/7.png"},
        RefusedRelease{"NoListOfTextures", [](Files& r, std::string&) { r.erase(kList); },
                       "it lacks SAMPFUNCS/Velomark/Bundled textures.txt"},
        RefusedRelease{"NotAPicture",
                       [](Files& r, std::string&) { r[kFolder + "star/star.png"] = Bytes("png?"); },
                       "`SAMPFUNCS/Velomark/star/star.png` is not a PNG picture"},
        RefusedRelease{"ChecksumDiffers",
                       [](Files&, std::string& s) { s = std::string(64, 'a') + "  spoilt.zip\n"; },
                       "spoilt.zip is not the file SHA256SUMS beside it names"},
        RefusedRelease{"NoLineInTheSums",
                       [](Files&, std::string& s) { s = "REAL  Velomark.zip\n"; },
                       "SHA256SUMS beside spoilt.zip has no line for spoilt.zip"}),
    [](const ::testing::TestParamInfo<RefusedRelease>& param) { return param.param.label; });

TEST_F(ReleaseInstallTest, RefusesWhatIsNoZipAndAFolderWithoutVelomark) {
  Tune("\n");
  // Starts with "PK" but is no archive, so only a real read of the zip can refuse it.
  WriteBytes(scratch / "broken.zip", Bytes("PK not really"));
  // Taken after broken.zip exists; the "not a game" folder is removed before the final comparison.
  const Files before = FolderSnapshot(scratch);
  const ToolResult broken = Update("broken.zip");
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_THAT(broken.standardError, HasSubstr("not a zip archive"));
  fs::create_directories(scratch / "not a game");
  const ToolResult elsewhere =
      Run({"--install-release", "Velomark.zip", "--game-dir", "not a game"});
  EXPECT_EQ(elsewhere.exitCode, 2);
  EXPECT_THAT(elsewhere.standardError, HasSubstr("holds no SAMPFUNCS folder"));
  fs::create_directories(scratch / "not a game" / "SAMPFUNCS");
  const ToolResult fresh = Run({"--install-release", "Velomark.zip", "--game-dir", "not a game"});
  EXPECT_EQ(fresh.exitCode, 2);
  EXPECT_THAT(fresh.standardError, HasSubstr("holds no Velomark to update"));
  // A refused run must not make a Velomark folder or anything else inside SAMPFUNCS.
  EXPECT_TRUE(fs::is_empty(scratch / "not a game" / "SAMPFUNCS"));
  fs::remove_all(scratch / "not a game");
  EXPECT_THAT(Differences(FolderSnapshot(scratch), before), ::testing::IsEmpty());
}

// Run from inside the game folder, with no --game-dir, the update is that folder's.
TEST_F(ReleaseInstallTest, UpdatesTheGameFolderItIsRunIn) {
  Tune("\r\n");
  // No --game-dir: the tool takes the folder it runs in, so the zip is given by its full path.
  const ToolResult result = RunIn(game, {"--install-release", Utf8Of(scratch / "Velomark.zip")});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(FolderSnapshot(game).at(kPlugin), Bytes("MZ the plug-in, version 2"));
  EXPECT_THAT(result.standardOutput, HasSubstr("updated from Velomark.zip"));
}

TEST_F(ReleaseInstallTest, TakesOnlyTheGameFolder) {
  const std::pair<std::vector<std::string>, std::string> misuses[] = {
      {{"--install-release", "Velomark.zip", "--look-only"},
       "--install-release takes only --game-dir, not --look-only"},
      {{"--install-release", "Velomark.zip", "--install-pack", "Velomark.zip"},
       "are two different runs"},
  };
  // Each misuse must exit 2 and say why.
  for (const auto& [arguments, said] : misuses) {
    const ToolResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.standardError, HasSubstr(said));
  }
}

// A failure the checks before writing cannot foresee (a folder where a texture should be: the
// rename onto it fails) comes after the plug-in and the settings are written: all is put back.
TEST_F(ReleaseInstallTest, AFailureMidwayLeavesTheOldVersionWhole) {
  Tune("\r\n");
  // With 9.png replaced by a non-empty folder, renaming the new texture onto it fails after
  // earlier files are written.
  fs::remove(game / kFolder / "characters" / "9.png");
  fs::create_directories(game / kFolder / "characters" / "9.png" / "in the way");
  const Files before = FolderSnapshot(game);
  const ToolResult result = Update();
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.standardError, HasSubstr("9.png"));
  EXPECT_THAT(result.standardError, HasSubstr("the HUD is as it was"));
  Files after = FolderSnapshot(game);
  // The .bak from the settings step stays, so it is dropped before comparing.
  after.erase(kSettings + ".bak");
  EXPECT_THAT(Differences(after, before), ::testing::IsEmpty());
  EXPECT_TRUE(fs::is_empty(game / kFolder / "backups"));
}

#ifndef _WIN32
// A plug-ins' folder this program may not write (root runs the tool as nobody, in a game folder
// nobody owns but for that folder): refused before anything is written, the folder named.
TEST_F(ReleaseInstallTest, AnUnwritablePluginsFolderRefusesBeforeWriting) {
  Tune("\r\n");
  const fs::path plugins = game / "SAMPFUNCS";
  // As a user other than root, removing every write bit from SAMPFUNCS is enough.
  if (geteuid() != 0) {
    fs::permissions(plugins,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  } else {
    // As root: the game folder and zip go to uid 65534, then SAMPFUNCS goes back to root with 755.
    // Only that folder becomes unwritable for the tool run under uid 65534.
    ASSERT_EQ(std::system(("chown -R 65534:65534 '" + Utf8Of(game) + "' '" +
                           Utf8Of(scratch / "Velomark.zip") + "' && chown 0:0 '" + Utf8Of(plugins) +
                           "' && chmod 755 '" + Utf8Of(plugins) + "'")
                              .c_str()),
              0);
  }
  const Files before = FolderSnapshot(game);
  const std::string runAs = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                                           : "";
  // Output goes to files in scratch, since std::system does not capture it.
  const std::string command = "cd '" + Utf8Of(scratch) + "' && " + runAs + "'" + VELOMARK_SIM_PATH +
                              "' --install-release Velomark.zip --game-dir '" +
                              Utf8Of(game.filename()) + "' >out.txt 2>err.txt";
  // On POSIX std::system returns a wait status, not the exit code, so only a non-zero result is
  // checked.
  EXPECT_NE(std::system(command.c_str()), 0);
  std::ifstream err(scratch / "err.txt");
  const std::string said((std::istreambuf_iterator<char>(err)), {});
  EXPECT_THAT(said, HasSubstr("cannot write in the folder"));
  // The closing quote right after SAMPFUNCS shows the named path ends at that folder.
  EXPECT_THAT(said, HasSubstr("SAMPFUNCS'"));
  EXPECT_THAT(said, HasSubstr("nothing was installed"));
  // Removed as cleanup; the comparison below looks only inside the game folder.
  fs::remove(scratch / "out.txt");
  fs::remove(scratch / "err.txt");
  // Gives the owner write access to SAMPFUNCS again.
  fs::permissions(plugins, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_THAT(Differences(FolderSnapshot(game), before), ::testing::IsEmpty());
}
#endif

}  // namespace
