// The preview of a game folder the player may not write (as one under Program Files): the
// pictures go to the player's own pictures folder, the tool says where, and the game folder
// stays as it was. The tool runs as a user without write rights: root starts it as nobody,
// another user makes the game folder read-only.
#ifndef _WIN32

#  include <sys/stat.h>
#  include <unistd.h>

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>

#  include <cstdlib>
#  include <fstream>
#  include <sstream>

#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PreviewFolderTest : public SimToolTest {};

TEST_F(PreviewFolderTest, AGameFolderItMayNotWriteSendsThePreviewToThePlayersPictures) {
  const fs::path game = MakeGameDir(SettingsFile::Complete(), "Old game");
  const fs::path home = scratch / "home";
  fs::create_directories(home);
  std::string runAs;
  if (geteuid() == 0) {
    fs::permissions(home, fs::perms::all);
    runAs = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  } else {
    fs::permissions(game, fs::perms::owner_write, fs::perm_options::remove);
  }
  const auto before = Snapshot(game);
  const fs::path output = scratch / "preview.txt";
  const std::string command = "env -u XDG_PICTURES_DIR HOME='" + home.string() + "' " + runAs +
                              "'" VELOMARK_SIM_PATH "' --preview --screen 640x448 --game-dir '" +
                              game.string() + "' >'" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);
  std::ifstream printed(output);
  std::stringstream text;
  text << printed.rdbuf();
  ASSERT_EQ(status, 0) << text.str();
  const fs::path pictures = home / "Pictures" / "Velomark preview" / "Old game";
  EXPECT_THAT(text.str(), HasSubstr("may not write the game folder"));
  EXPECT_THAT(text.str(), HasSubstr("snapshots of the layout in " + pictures.string()));
  EXPECT_TRUE(fs::exists(pictures / "640x448 12 everything at once.png"));
  EXPECT_TRUE(fs::exists(pictures / "velomark-preview-files.txt"));
  EXPECT_EQ(Snapshot(game), before);
}

}  // namespace

#endif  // _WIN32
