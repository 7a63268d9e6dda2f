// The editor's save as the player set the file up: its mode and owner kept, a link kept and its
// target written, a read-only file and a folder the editor may not write left exactly as they
// were, with the edited file offered for download instead.
#ifndef _WIN32

#  include <sys/stat.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>

#  include <csignal>
#  include <cstdint>
#  include <cstdlib>
#  include <fstream>
#  include <functional>
#  include <regex>
#  include <string>
#  include <vector>

#  include "sim/editor/settings_document.h"
#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kSave = R"({"values": {"Money.fX": "590"}})";
constexpr uid_t kNobody = 65534;

std::string ReadBytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The file offered for download in an answer, decoded; "" when none is.
std::string Download(const Answer& answer) {
  const std::string key = "\"base64\":\"";
  const size_t at = answer.text.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return FromBase64(answer.text.substr(start, answer.text.find('"', start) - start));
}

class EditorSaveTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    Prepare("game");
  }

  void Prepare(const std::string& name) {
    game = MakeGameDir(SettingsFile::Complete(), name);
    settings = game / "SAMPFUNCS" / "Velomark" / "Velomark.ini";
    original = ReadBytes(settings);
    edited = WithValues(original, {{"Money", "fX", "590"}});
  }

  void TearDown() override {
    // The scratch folder must stay removable.
    fs::permissions(settings.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    SimToolTest::TearDown();
  }

  Answer SaveWith(const std::vector<std::string>& runAs = {}) {
    EditorProcess editor;
    std::string error;
    if (!editor.Start(game, error, runAs)) {
      ADD_FAILURE() << error;
      return {};
    }
    const Answer answer = editor.Send(editor.Post("/api/save", kSave));
    const int status = editor.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return answer;
  }

  fs::path game;
  fs::path settings;
  std::string original;
  std::string edited;
};

struct Kept {
  std::string what;
  mode_t mode;
  bool otherOwner;  // the file belongs to another user (only root can set that up)
};

TEST_F(EditorSaveTest, KeepsTheModeAndOwnerOfTheFileAndItsBackup) {
  const std::vector<Kept> cases = {{"private", 0600, false},
                                   {"shared with the group", 0640, false},
                                   {"writable by all", 0666, false},
                                   {"another user's", 0644, true}};
  for (const Kept& c : cases) {
    if (c.otherOwner && geteuid() != 0) continue;
    Prepare(c.what);
    ASSERT_EQ(chmod(settings.c_str(), c.mode), 0);
    if (c.otherOwner) {
      ASSERT_EQ(chown(settings.c_str(), kNobody, kNobody), 0);
    }
    struct stat before {};
    stat(settings.c_str(), &before);
    const Answer answer = SaveWith();
    EXPECT_EQ(answer.status, 200) << c.what << ": " << answer.text;
    EXPECT_EQ(ReadBytes(settings), edited) << c.what;
    for (const fs::path& file : {settings, fs::path(settings.string() + ".bak")}) {
      struct stat after {};
      ASSERT_EQ(stat(file.c_str(), &after), 0) << c.what;
      EXPECT_EQ(after.st_mode & 07777, c.mode) << c.what << ": " << file;
      EXPECT_EQ(after.st_uid, before.st_uid) << c.what << ": " << file;
      EXPECT_EQ(after.st_gid, before.st_gid) << c.what << ": " << file;
    }
    EXPECT_EQ(ReadBytes(settings.string() + ".bak"), original) << c.what;
  }
}

TEST_F(EditorSaveTest, WritesTheFileALinkNamesAndKeepsTheLink) {
  const fs::path shared = scratch / "shared settings" / "Velomark.ini";
  fs::create_directories(shared.parent_path());
  fs::rename(settings, shared);
  ASSERT_EQ(chmod(shared.c_str(), 0600), 0);
  fs::create_symlink("../../../shared settings/Velomark.ini", settings);
  const Answer answer = SaveWith();
  EXPECT_EQ(answer.status, 200) << answer.text;
  EXPECT_TRUE(fs::is_symlink(settings)) << "the link was replaced by a file";
  EXPECT_EQ(ReadBytes(shared), edited);
  struct stat after {};
  stat(shared.c_str(), &after);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  // Nothing left beside the target but the file itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared.parent_path()), {}), 1);
}

TEST_F(EditorSaveTest, LeavesAReadOnlyFileAndOffersTheEditedOne) {
  ASSERT_EQ(chmod(settings.c_str(), 0444), 0);
  const auto before = Snapshot(game);
  const Answer answer = SaveWith();
  EXPECT_EQ(answer.status, 403) << answer.text;
  EXPECT_THAT(answer.text, HasSubstr("is read-only, so nothing was saved"));
  EXPECT_EQ(Download(answer), edited);
  EXPECT_EQ(Snapshot(game), before);
  struct stat after {};
  stat(settings.c_str(), &after);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
}

// A game folder the player may not write, as one under Program Files: the editor runs as a user
// without write rights (root starts it as nobody; another user makes the folder read-only).
TEST_F(EditorSaveTest, RefusesAFolderItMayNotWriteAndSaysWhatToDo) {
  std::vector<std::string> runAs;
  if (geteuid() == 0) {
    runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  } else {
    fs::permissions(settings.parent_path(), fs::perms::owner_write, fs::perm_options::remove);
  }
  const auto before = Snapshot(game);
  const Answer answer = SaveWith(runAs);
  EXPECT_EQ(answer.status, 403) << answer.text;
  EXPECT_THAT(answer.text, HasSubstr("run it as administrator, or move the game out of "
                                     "Program Files"));
  EXPECT_EQ(Download(answer), edited);
  EXPECT_EQ(Snapshot(game), before);
}

// The new content reaches the disk before it replaces the old (fsync of the temporary file, then
// the rename), and the folder's new entry after (fsync of the folder), seen in the editor's
// system calls. Needs strace.
TEST_F(EditorSaveTest, FlushesTheDataBeforeTheRenameAndTheFolderAfter) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const fs::path log = scratch / "calls.txt";
  EditorProcess editor;
  std::string error;
  ASSERT_TRUE(editor.Start(game, error,
                           {"strace", "-f", "-qq", "-o", log.string(), "-e",
                            "trace=openat,fsync,fdatasync,rename,renameat,"
                            "renameat2"}))
      << error;
  const Answer answer = editor.Send(editor.Post("/api/save", kSave));
  EXPECT_EQ(answer.status, 200) << answer.text;
  // The editor is strace's child: stopped first, so that strace follows it out.
  std::ifstream children("/proc/" + std::to_string(editor.Pid()) + "/task/" +
                         std::to_string(editor.Pid()) + "/children");
  pid_t child = 0;
  if (children >> child) kill(child, SIGTERM);
  editor.Stop();
  std::ifstream calls(log);
  std::string line;
  std::string temporaryFd;  // the temporary settings file's descriptor, once opened
  bool flushed = false;
  bool renamed = false;
  bool folderFlushed = false;
  std::string folderFd;
  const std::regex openedTemporary(R"re(openat\(.*Velomark\.ini\.[0-9a-f]{16}\.tmp".*= (\d+))re");
  const std::regex openedFolder(R"re(openat\(.*Velomark", O_RDONLY\|O_DIRECTORY.*= (\d+))re");
  const std::regex renamedIntoPlace(R"re(rename.*\.tmp", .*Velomark\.ini"\) = 0)re");
  for (std::smatch match; std::getline(calls, line);) {
    // The editor's private copy of the settings is replaced the same way, and not flushed.
    if (line.find("velomark-private-") != std::string::npos) continue;
    if (std::regex_search(line, match, openedTemporary)) temporaryFd = match[1];
    if (!temporaryFd.empty() && !renamed &&
        line.find("fsync(" + temporaryFd + ")") != std::string::npos) {
      flushed = true;
    }
    if (std::regex_search(line, renamedIntoPlace)) renamed = true;
    if (renamed && std::regex_search(line, match, openedFolder)) folderFd = match[1];
    if (!folderFd.empty() && line.find("fsync(" + folderFd + ")") != std::string::npos) {
      folderFlushed = true;
    }
  }
  EXPECT_TRUE(flushed) << "no fsync of the new content before its rename";
  EXPECT_TRUE(renamed) << "no rename into place";
  EXPECT_TRUE(folderFlushed) << "no fsync of the folder after the rename";
}

}  // namespace

#endif  // _WIN32
