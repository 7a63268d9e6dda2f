// Editors killed outright (SIGKILL, a closed console on Windows) cannot remove their private
// folders; the next editor to start removes those of processes that no longer run, and only
// those, without ever waiting on what lies in them.
#ifndef _WIN32

#  include <signal.h>
#  include <sys/stat.h>
#  include <sys/wait.h>

#  include <gtest/gtest.h>

#  include <chrono>
#  include <set>
#  include <string>

#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

namespace fs = std::filesystem;

class EditorLeftoversTest : public SimToolTest {
 protected:
  // The editors' folders in the test's own temporary folder.
  std::set<std::string> EditorFolders() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(temporary)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  void Start(EditorProcess& editor, const fs::path& game) {
    editor.environment = {"TMPDIR=" + temporary.string()};
    std::string error;
    EXPECT_TRUE(editor.Start(game, error)) << error;
  }

  fs::path temporary;
};

TEST_F(EditorLeftoversTest, RemovesTheFoldersOfKilledEditorsOnly) {
  temporary = scratch / "tmp";
  fs::create_directories(temporary);
  const fs::path game = MakeGameDir(SettingsFile::Complete());

  EditorProcess running;
  Start(running, game);
  const std::set<std::string> runningFolder = EditorFolders();
  ASSERT_EQ(runningFolder.size(), 1u);
  EditorProcess killed;
  Start(killed, game);
  killed.Stop(SIGKILL);
  ASSERT_EQ(EditorFolders().size(), 2u) << "a killed editor left no folder to clear";
  // A folder without a lock, as a process killed before it made one left it: removed once it
  // is a minute old.
  const fs::path old = temporary / "velomark-private-0ldAbc";
  const fs::path young = temporary / "velomark-private-yoUng1";
  fs::create_directories(old / "SAMPFUNCS");
  fs::create_directories(young);
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const fs::path unrelated = temporary / "velomark-editing-notes";
  fs::create_directories(unrelated);
  // A FIFO where the lock should be: never made by an editor, so kept, and never waited on.
  const fs::path fifo = temporary / "velomark-private-fIf0ab";
  fs::create_directories(fifo);
  ASSERT_EQ(mkfifo((fifo / "velomark.lock").c_str(), 0600), 0);
  fs::last_write_time(fifo, fs::file_time_type::clock::now() - std::chrono::hours(1));
  // A link named as a folder: not followed into its target.
  const fs::path link = temporary / "velomark-private-l1nkab";
  fs::create_directory_symlink(old, link);

  EditorProcess next;
  Start(next, game);
  std::set<std::string> expected = runningFolder;
  expected.insert(young.filename().string());
  expected.insert(unrelated.filename().string());
  expected.insert(fifo.filename().string());
  expected.insert(link.filename().string());
  std::set<std::string> now = EditorFolders();
  for (const std::string& name : expected) {
    EXPECT_EQ(now.erase(name), 1u) << name << " was removed";
  }
  EXPECT_EQ(now.size(), 1u) << "not only the new editor's folder is left besides";
  const int status = next.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  running.Stop();
}

}  // namespace

#endif  // _WIN32
