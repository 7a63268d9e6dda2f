// The layout editor's session (sim/editor/editor_session.h) against the module, in the test's
// own process.
#include <gmock/gmock.h>

#include <filesystem>

#include "sim/base/scratch_folder.h"
#include "sim/editor/editor_session.h"
#include "tests/number_words_cases.h"
#include "tests/settings_file.h"

namespace fs = std::filesystem;

namespace {

// The page shows the check's problems as the session gives them: the command line's words,
// line and key included (tests/sim/settings_check_test.cpp).
TEST(EditorSessionTest, ChecksNumbersInTheWordsOfTheCommandLine) {
  const fs::path start = fs::current_path();
  ScratchFolder folder("test");
  const fs::path game = folder.Path() / "game";
  fs::copy(VELOMARK_ASSETS_DIR, game, fs::copy_options::recursive);
  {
    EditorSession session(game, VELOMARK_MODULE_PATH);
    for (const NumberWordsCase& given : kNumberWordsCases) {
      SCOPED_TRACE(given.value);
      const SettingsFile settings = SettingsFile::Complete().Set("Radar", "fX", given.value);
      const SettingsCheck check = session.Check(settings.Text());
      if (given.problem.empty()) {
        EXPECT_THAT(check.problems, ::testing::IsEmpty());
        continue;
      }
      ASSERT_THAT(check.problems, ::testing::SizeIs(1));
      EXPECT_THAT(check.problems[0].text, ::testing::MatchesRegex("Velomark.ini:[0-9]+: .*"));
      EXPECT_THAT(check.problems[0].text, ::testing::EndsWith(": " + given.problem));
    }
  }
  fs::current_path(start);
}

}  // namespace
