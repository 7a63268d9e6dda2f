// The settings file as players save it, met by the editor: comments in Windows' ANSI code pages,
// CR LF or LF, a UTF-8 byte order mark, a stray byte in a value. The page gets every value as
// readable UTF-8 (the comment's words also stand after a value, where the page shows them), and a
// save changes only the bytes of the value edited.
#ifndef _WIN32

#  include <sys/wait.h>

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>
#  include <nlohmann/json.hpp>

#  include <fstream>
#  include <string>
#  include <vector>

#  include "sim/editor/settings_document.h"
#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct PlayersFile {
  std::string what;
  std::string comment;  // the line put above [Star], as bytes
  std::string shown;    // the comment as the page must show it
  bool crlf;
  bool bom;
  std::string starX = {};       // Star's fX as written; empty: "600 " and the comment
  std::string starXShown = {};  // and as the page shows it
};

std::string WithLineEnds(const std::string& text, bool crlf) {
  if (!crlf) return text;
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class EditorEncodingTest : public SimToolTest {};

TEST_F(EditorEncodingTest, ShowsPlayersFilesAndSavesOnlyTheEditedBytes) {
  const std::vector<PlayersFile> cases = {
      {"Windows-1251, CR LF", "; \xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8 \xE7\xE2\xB8\xE7\xE4",
       "Настройки звёзд", true, false},
      {"Windows-1251, LF", "; \xC7\xE2\xB8\xE7\xE4\xFB \xF0\xEE\xE7\xFB\xF1\xEA\xE0",
       "Звёзды розыска", false, false},
      {"Windows-1252, LF", "; R\xE9glages des \xE9toiles \x96 \xE0 voir",
       "Réglages des étoiles – à voir", false, false},
      {"Windows-1252, CR LF",
       "; Gr\xF6\xDF"
       "e der Sterne",
       "Größe der Sterne", true, false},
      {"UTF-8 with a byte order mark, CR LF", "; Настройки звёзд", "Настройки звёзд", true, true},
      {"a stray byte in a value, UTF-8 comments", "; звёзды", "звёзды", false, false, "600\xFF",
       "600\xC3\xBF"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const PlayersFile& c = cases[i];
    SettingsFile settings = SettingsFile::Complete();
    const std::string starX = c.starX.empty() ? "600 " + c.comment : c.starX;
    const std::string starXShown = c.starX.empty() ? "600 ; " + c.shown : c.starXShown;
    settings.Set("Star", "fX", starX);
    std::string text = settings.Text();
    text.insert(text.find("[Star]"), c.comment + "\n");
    text = (c.bom ? "\xEF\xBB\xBF" : "") + WithLineEnds(text, c.crlf);
    const fs::path game = MakeGameDir(SettingsFile::Complete(), "game " + std::to_string(i));
    const fs::path file = game / "SAMPFUNCS" / "Velomark" / "Velomark.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    EditorProcess editor;
    std::string error;
    ASSERT_TRUE(editor.Start(game, error)) << c.what << ": " << error;
    std::string get = editor.Get("/api/settings");
    get.insert(get.find("\r\n\r\n"), "\r\nX-Velomark-Token: " + editor.token);
    const Answer loaded = editor.Send(get);
    ASSERT_EQ(loaded.status, 200) << c.what << ": " << loaded.text.substr(0, 300);
    const nlohmann::json page = nlohmann::json::parse(loaded.Body());
    EXPECT_EQ(page["values"]["Star.fX"], starXShown) << c.what;
    EXPECT_EQ(page["values"]["Components.bMoney"], "true") << c.what;

    // The page sends every value back as shown, one of them edited.
    nlohmann::json values = page["values"];
    values["Money.fX"] = "590";
    const Answer saved = editor.Send(editor.Post(
        "/api/save", nlohmann::json{{"values", values}, {"acceptErrors", true}}.dump()));
    EXPECT_EQ(saved.status, 200) << c.what << ": " << saved.text;
    EXPECT_EQ(ReadBytes(file), WithValues(text, {{"Money", "fX", "590"}})) << c.what;
    EXPECT_EQ(ReadBytes(file.string() + ".bak"), text) << c.what;
    const int status = editor.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
  }
}

}  // namespace

#endif  // _WIN32
