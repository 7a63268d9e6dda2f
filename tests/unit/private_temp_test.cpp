// The process's private folder and the files made in it: nothing planted under a name is
// followed, reused or waited on, and the clean-up of dead processes' folders keeps the living'.
#include "sim/base/private_temp.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)

#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/stat.h>
#  include <unistd.h>

#  include <chrono>
#  include <fstream>
#  include <functional>
#  include <sstream>
#  include <string>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

class PrivateTempTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int tests = 0;
    std::string error;
    const fs::path process = ProcessFolder(error);
    ASSERT_FALSE(process.empty()) << error;
    folder_ = process / ("unit-" + std::to_string(tests++));
    ASSERT_TRUE(fs::create_directory(folder_));
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(PrivateTempTest, TheProcessFolderIsOneFolderOnlyItsUserMayEnter) {
  std::string error;
  const fs::path first = ProcessFolder(error);
  const fs::path second = ProcessFolder(error);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first.filename().string().starts_with("velomark-private-")) << first;
  struct stat status {};
  ASSERT_EQ(lstat(first.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_EQ(status.st_uid, geteuid());
}

TEST_F(PrivateTempTest, WritesANewFile) {
  const fs::path file = folder_ / "new";
  EXPECT_FALSE(WriteNewFile(file, {reinterpret_cast<const uint8_t*>("bytes"), 5}));
  EXPECT_EQ(Contents(file), "bytes");
}

// Whatever stands at the name stays as it was, and the link's target too.
TEST_F(PrivateTempTest, RefusesEveryNameThatIsTaken) {
  const fs::path target = folder_ / "target";
  std::ofstream(target) << "kept";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;
  } kTaken[] = {
      {"a file", [](const fs::path& at) { std::ofstream(at) << "planted"; }},
      {"a link to a file", [&](const fs::path& at) { fs::create_symlink(target, at); }},
      {"a link to nothing",
       [&](const fs::path& at) { fs::create_symlink(folder_ / "nothing", at); }},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
  };
  int planted = 0;
  for (const auto& taken : kTaken) {
    SCOPED_TRACE(taken.what);
    const fs::path at = folder_ / ("taken-" + std::to_string(planted++));
    taken.plant(at);
    const fs::file_status before = fs::symlink_status(at);
    const std::error_code error =
        WriteNewFile(at, {reinterpret_cast<const uint8_t*>("written"), 7});
    EXPECT_EQ(error, std::errc::file_exists) << error.message();
    EXPECT_EQ(fs::symlink_status(at).type(), before.type());
    if (before.type() == fs::file_type::regular) {
      EXPECT_EQ(Contents(at), "planted");
    }
  }
  EXPECT_EQ(Contents(target), "kept");
  EXPECT_FALSE(fs::exists(folder_ / "nothing"));
}

TEST_F(PrivateTempTest, TheWriteProbeLeavesNothing) {
  EXPECT_FALSE(CanCreateFilesIn(folder_));
  EXPECT_TRUE(fs::is_empty(folder_));
  EXPECT_EQ(CanCreateFilesIn(folder_ / "missing"), std::errc::no_such_file_or_directory);
}

// Folders under the prefix, in a temporary folder of the test's own: a dead process's (its lock
// free, or none and old) go; a living one's (its lock held), a young one without a lock, one whose
// lock is a FIFO and a link stay, and nothing waits on the FIFO.
TEST_F(PrivateTempTest, RemovesOnlyTheFoldersOfDeadProcesses) {
  const auto folder = [&](const char* suffix) {
    const fs::path made = folder_ / (std::string("velomark-private-") + suffix);
    fs::create_directory(made);
    return made;
  };
  const auto age = [](const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  const fs::path freed = folder("fr33ed");
  std::ofstream(freed / "velomark.lock") << "";
  const fs::path oldWithout = folder("0ld000");
  age(oldWithout);
  const fs::path living = folder("l1ving");
  const int held = open((living / "velomark.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  age(living);
  const fs::path young = folder("y0ung0");
  const fs::path fifo = folder("f1f000");
  ASSERT_EQ(mkfifo((fifo / "velomark.lock").c_str(), 0600), 0);
  age(fifo);
  const fs::path link = folder_ / "velomark-private-l1nk00";
  fs::create_directory_symlink(oldWithout, link);
  const fs::path unrelated = folder_ / "velomark-privateer";
  std::ofstream(unrelated) << "";

  RemoveDeadProcessFolders(folder_);
  close(held);

  EXPECT_FALSE(fs::exists(freed));
  EXPECT_FALSE(fs::exists(oldWithout));
  for (const fs::path& kept : {living, young, fifo, link, unrelated}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept << " was removed";
  }
}

// Another user's folder is theirs to judge, even with a lock anybody can take: not removed.
TEST_F(PrivateTempTest, LeavesAnotherUsersFolders) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder another user owns";
  const fs::path foreign = folder_ / "velomark-private-f0reig";
  fs::create_directory(foreign);
  std::ofstream(foreign / "velomark.lock") << "";
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(lchown((foreign / "velomark.lock").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(lchown(foreign.c_str(), kNobody, kNobody), 0);
  fs::last_write_time(foreign, fs::file_time_type::clock::now() - std::chrono::hours(1));

  RemoveDeadProcessFolders(folder_);

  EXPECT_TRUE(fs::exists(foreign / "velomark.lock"));
}

}  // namespace

#endif  // _WIN32
