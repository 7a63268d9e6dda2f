// A page's save against changes it has not seen: another page of the same editor, another editor
// and a text editor write the settings file between the page's load and its save. The save is
// refused with what changed on disk, key by key, and neither way on loses anything unnamed: the
// page's edits put on top of the file as it is now, or an overwrite of the very revision the
// player agreed to lose. Also the game folder's identity and port, which let a later run's page
// find what an earlier one kept.
#ifndef _WIN32

#  include <arpa/inet.h>
#  include <netinet/in.h>
#  include <sys/socket.h>
#  include <unistd.h>

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>
#  include <nlohmann/json.hpp>

#  include <fstream>
#  include <functional>
#  include <map>
#  include <string>
#  include <vector>

#  include "sim/editor/settings_document.h"
#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A page of an editor: what it loaded and its edits, sent as the page sends them.
struct Page {
  json values;
  std::string revision;
};

json BodyOf(const Answer& answer) {
  const json body = json::parse(answer.Body(), nullptr, false);
  return body.is_discarded() ? json::object() : body;
}

// GET /api/settings as the page asks for it.
json Settings(const EditorProcess& editor) {
  return BodyOf(editor.Send(editor.GetApi("/api/settings")));
}

Page Load(const EditorProcess& editor) {
  const json body = Settings(editor);
  return {body.value("values", json::object()), body.value("revision", "")};
}

Page Reload(const EditorProcess& editor) {
  const json body = BodyOf(editor.Send(editor.Post("/api/reload", "{}")));
  return {body.value("values", json::object()), body.value("revision", "")};
}

Answer Save(const EditorProcess& editor, const Page& page, const std::string& overwrite = "") {
  json body = {{"values", page.values}, {"revision", page.revision}};
  if (!overwrite.empty()) body["overwrite"] = overwrite;
  return editor.Send(editor.Post("/api/save", body.dump()));
}

fs::path SettingsIn(const fs::path& game) {
  return game / "SAMPFUNCS" / "Velomark" / "Velomark.ini";
}

// A page of the editor loads the file, moves the stars to 333 and saves.
void MoveTheStarsIn(const EditorProcess& editor) {
  Page other = Load(editor);
  other.values["Star.fX"] = "333";
  const Answer answer = Save(editor, other);
  EXPECT_EQ(answer.status, 200) << answer.text;
}

std::string Value(const std::string& text, const std::string& section, const std::string& key) {
  return ValueIn(text, section, key).value;
}

class EditorConflictTest : public SimToolTest {
 protected:
  void Prepare(const std::string& name) {
    editor.Stop();
    game = MakeGameDir(SettingsFile::Complete(), name);
    settings = SettingsIn(game);
    original = ReadBytes(settings);
    std::string error;
    ASSERT_TRUE(editor.Start(game, error)) << error;
  }

  void TearDown() override {
    editor.Stop();
    SimToolTest::TearDown();
  }

  EditorProcess editor;
  fs::path game;
  fs::path settings;
  std::string original;
};

// Who else writes the file: each moves the stars to 333 in its own way, given the page's editor
// and the game folder.
struct OtherWriter {
  std::string what;
  std::function<void(const EditorProcess&, const fs::path&)> write;
  std::string note;  // a line of the other's own that must survive, if any
};

const std::vector<OtherWriter>& OtherWriters() {
  static const std::vector<OtherWriter> writers = {
      {"another page of the same editor",
       [](const EditorProcess& editor, const fs::path&) { MoveTheStarsIn(editor); }, ""},
      {"another editor on the same folder",
       [](const EditorProcess&, const fs::path& game) {
         EditorProcess second;
         std::string error;
         ASSERT_TRUE(second.Start(game, error)) << error;
         MoveTheStarsIn(second);
       },
       ""},
      {"a text editor",
       [](const EditorProcess&, const fs::path& game) {
         const fs::path settings = SettingsIn(game);
         WriteBytes(settings, WithValues(ReadBytes(settings), {{"Star", "fX", "333"}}) +
                                  "; moved the stars by hand\r\n");
       },
       "; moved the stars by hand\r\n"},
  };
  return writers;
}

// The two-tab case and its kin: the page loaded, someone else moved the stars, the page moved
// the ammo (and, in one run, the stars as well) and saved.
TEST_F(EditorConflictTest, RefusesToWriteOverAChangeItHasNotSeenAndSaysWhatChanged) {
  for (const OtherWriter& other : OtherWriters()) {
    for (const bool pageMovedTheStarsToo : {false, true}) {
      const std::string run = other.what + (pageMovedTheStarsToo ? ", both moved the stars" : "");
      SCOPED_TRACE(run);
      Prepare("game " + std::to_string(pageMovedTheStarsToo) + " " + other.what);
      Page page = Load(editor);
      EXPECT_FALSE(page.revision.empty());
      other.write(editor, game);
      const std::string theirs = ReadBytes(settings);
      ASSERT_NE(theirs, original);
      page.values["Ammo.fX"] = "444";
      if (pageMovedTheStarsToo) page.values["Star.fX"] = "555";

      const Answer refused = Save(editor, page);
      EXPECT_EQ(refused.status, 409) << refused.text;
      EXPECT_THAT(refused.text, HasSubstr("changed on disk since this page loaded it"));
      EXPECT_EQ(ReadBytes(settings), theirs) << "a refused save wrote the file";
      const json answer = BodyOf(refused);
      const json changed = json::array({{{"key", "Star.fX"},
                                         {"was", "600"},
                                         {"now", "333"},
                                         {"yours", page.values["Star.fX"]}}});
      EXPECT_EQ(answer.value("changed", json()), changed);
      EXPECT_EQ(answer["values"].value("Star.fX", ""), "333");
      EXPECT_EQ(answer["values"].value("Ammo.fX", ""), "600");
      EXPECT_NE(answer.value("revision", ""), page.revision);

      // The page's edits on top of the file as it is now: nothing of either is lost.
      Page now = Reload(editor);
      EXPECT_EQ(now.revision, answer.value("revision", "")) << "the refusal named another file";
      EXPECT_EQ(now.values, answer["values"]);
      now.values["Ammo.fX"] = "444";
      if (pageMovedTheStarsToo) now.values["Star.fX"] = "555";
      const Answer merged = Save(editor, now);
      EXPECT_EQ(merged.status, 200) << merged.text;
      const std::string saved = ReadBytes(settings);
      EXPECT_EQ(Value(saved, "Ammo", "fX"), "444");
      EXPECT_EQ(Value(saved, "Star", "fX"), pageMovedTheStarsToo ? "555" : "333");
      EXPECT_THAT(saved, HasSubstr(other.note));
      EXPECT_EQ(ReadBytes(settings.string() + ".bak"), theirs);
    }
  }
}

// The other way on: the player agrees to write over the revision the refusal named. The keys it
// loses are those the refusal listed with a value on disk other than the page's; the rest of the
// file as it is now (a note written by hand) stays, and the file written over is the backup.
TEST_F(EditorConflictTest, OverwritesOnlyTheRevisionThePlayerAgreedToLose) {
  for (const OtherWriter& other : OtherWriters()) {
    SCOPED_TRACE(other.what);
    Prepare("game " + other.what);
    Page page = Load(editor);
    other.write(editor, game);
    page.values["Ammo.fX"] = "444";
    const std::string agreed = BodyOf(Save(editor, page)).value("revision", "");
    const std::string theirs = ReadBytes(settings);

    // Written again before the player answered: the agreement was to lose another file.
    const std::string later = WithValues(theirs, {{"Star", "fY", "77"}});
    WriteBytes(settings, later);
    const Answer stale = Save(editor, page, agreed);
    EXPECT_EQ(stale.status, 409) << stale.text;
    EXPECT_EQ(ReadBytes(settings), later);
    const json refusal = BodyOf(stale);
    EXPECT_EQ(refusal["changed"].size(), 2u) << refusal.dump();
    WriteBytes(settings, theirs);

    const Answer overwritten = Save(editor, page, agreed);
    EXPECT_EQ(overwritten.status, 200) << overwritten.text;
    const std::string saved = ReadBytes(settings);
    EXPECT_EQ(Value(saved, "Ammo", "fX"), "444");
    EXPECT_EQ(Value(saved, "Star", "fX"), "600");
    EXPECT_THAT(saved, HasSubstr(other.note));
    EXPECT_EQ(ReadBytes(settings.string() + ".bak"), theirs);
    EXPECT_EQ(BodyOf(overwritten).value("revision", ""), Load(editor).revision)
        << "the page's next save would be refused";
  }
}

// A file removed since the page loaded it is not made again unasked: every key is listed as
// gone from disk.
TEST_F(EditorConflictTest, AFileRemovedSinceIsNotWrittenAgainUnasked) {
  Prepare("game");
  Page page = Load(editor);
  fs::remove(settings);
  const Answer refused = Save(editor, page);
  EXPECT_EQ(refused.status, 409) << refused.text;
  EXPECT_FALSE(fs::exists(settings));
  const json changed = BodyOf(refused).value("changed", json::array());
  EXPECT_EQ(changed.size(), page.values.size());
  for (const json& change : changed) EXPECT_TRUE(change["now"].is_null()) << change.dump();
}

// The editor remembers the revisions pages started from for a good while, not for ever: a page
// that started 64 saves ago is asked to reload, and nothing is written.
TEST_F(EditorConflictTest, APageOlderThanTheEditorRemembersIsAskedToReload) {
  Prepare("game");
  const Page first = Load(editor);
  Page page = first;
  for (int save = 0; save < 64; ++save) {
    page.values["Money.fX"] = std::to_string(100 + save);
    const Answer answer = Save(editor, page);
    ASSERT_EQ(answer.status, 200) << answer.text;
    page.revision = BodyOf(answer).value("revision", "");
  }
  const std::string saved = ReadBytes(settings);
  const Answer stale = Save(editor, first);
  EXPECT_EQ(stale.status, 400) << stale.text;
  EXPECT_THAT(stale.text, HasSubstr("reload the page"));
  EXPECT_EQ(ReadBytes(settings), saved);
  EXPECT_EQ(Save(editor, page).status, 200) << "the latest revision was forgotten";
}

// The page keeps its edits in the browser's storage, which is kept per address and port, under
// the game folder's identity: a later run for the same folder, even named through a link, is the
// same site and the same folder; a second editor while the first runs says it is not.
TEST_F(EditorConflictTest, ALaterRunForTheSameFolderIsTheSameSite) {
  Prepare("game");
  editor.Stop();
  const fs::path link = scratch / "link to the game";
  fs::create_directory_symlink(game, link);
  std::vector<int> ports;
  std::vector<std::string> folders;
  for (const fs::path& named : {game, link}) {
    EditorProcess run;
    run.portOption = {};
    std::string error;
    ASSERT_TRUE(run.Start(named, error)) << error;
    ports.push_back(run.port);
    folders.push_back(Settings(run).value("folder", ""));
  }
  EXPECT_EQ(ports[0], ports[1]);
  EXPECT_EQ(folders[0], fs::canonical(game).string());
  EXPECT_EQ(folders[1], folders[0]);

  EditorProcess first;
  first.portOption = {};
  std::string error;
  ASSERT_TRUE(first.Start(game, error)) << error;
  EditorProcess second;
  second.portOption = {};
  ASSERT_TRUE(second.Start(game, error)) << error;
  EXPECT_EQ(first.port, ports[0]);
  EXPECT_NE(second.port, ports[0]);
  EXPECT_THAT(second.printed,
              HasSubstr("this game folder's own port " + std::to_string(ports[0]) + " is taken"));
}

}  // namespace

#endif  // _WIN32
