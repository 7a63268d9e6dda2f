// The one decision of "no rights here", for both platforms' errors on either platform: a save, an
// install and the preview's folder all ask it, so a difference between the platforms would tell
// a Windows player to run as administrator for a full disk, or hide the advice they need.
#include "sim/base/lack_of_rights.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace {

struct ErrnoCase {
  int error;
  bool lackOfRights;
};

struct WindowsCase {
  const char* name;
  uint32_t error;
  bool lackOfRights;
};

class LackOfRightsErrnoTest : public testing::TestWithParam<ErrnoCase> {};
class LackOfRightsWindowsTest : public testing::TestWithParam<WindowsCase> {};

TEST_P(LackOfRightsErrnoTest, DecidedAlikeForEveryCategoryThatSpellsErrno) {
  const ErrnoCase& c = GetParam();
  EXPECT_EQ(IsLackOfRightsErrno(c.error), c.lackOfRights) << "errno " << c.error;
  const std::error_code generic(c.error, std::generic_category());
  EXPECT_EQ(IsLackOfRights(generic), c.lackOfRights) << generic.message();
#if !defined(_WIN32)  // the system's own numbers are errno's here
  const std::error_code system(c.error, std::system_category());
  EXPECT_EQ(IsLackOfRights(system), c.lackOfRights) << system.message();
#endif
}

INSTANTIATE_TEST_SUITE_P(Errors, LackOfRightsErrnoTest,
                         testing::Values(ErrnoCase{EACCES, true}, ErrnoCase{EPERM, true},
                                         ErrnoCase{EROFS, true}, ErrnoCase{ENOSPC, false},
                                         ErrnoCase{ENOENT, false}, ErrnoCase{EEXIST, false},
                                         ErrnoCase{EBUSY, false}, ErrnoCase{EIO, false}));

// Windows' numbers (winerror.h), written here as the system documents them.
TEST_P(LackOfRightsWindowsTest, DecidedByItsOwnNumbers) {
  const WindowsCase& c = GetParam();
  EXPECT_EQ(IsLackOfRightsWindowsError(c.error), c.lackOfRights) << c.name;
#if defined(_WIN32)  // and as GetLastError's codes, which the file system's calls return here
  EXPECT_EQ(IsLackOfRights(std::error_code(static_cast<int>(c.error), std::system_category())),
            c.lackOfRights)
      << c.name;
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LackOfRightsWindowsTest,
    testing::Values(WindowsCase{"ERROR_ACCESS_DENIED", 5, true},
                    WindowsCase{"ERROR_WRITE_PROTECT", 19, true},
                    WindowsCase{"ERROR_PRIVILEGE_NOT_HELD", 1314, true},
                    WindowsCase{"ERROR_FILE_NOT_FOUND", 2, false},
                    WindowsCase{"ERROR_SHARING_VIOLATION", 32, false},
                    WindowsCase{"ERROR_HANDLE_DISK_FULL", 39, false},
                    WindowsCase{"ERROR_DISK_FULL", 112, false},
                    // errno's numbers for no permission mean other things to Windows
                    WindowsCase{"ERROR_INVALID_DATA (EACCES's number)", 13, false},
                    WindowsCase{"ERROR_READ_FAULT (EROFS's number)", 30, false}));

TEST(LackOfRightsTest, NoErrorIsNoLackOfRights) { EXPECT_FALSE(IsLackOfRights({})); }

// Only what spells an errno is read as one: the streams' error 1 is not EPERM.
TEST(LackOfRightsTest, AnotherCategorysNumberIsNotReadAsErrno) {
  EXPECT_FALSE(IsLackOfRights(std::make_error_code(std::io_errc::stream)));
  EXPECT_TRUE(IsLackOfRights(std::make_error_code(std::errc::permission_denied)));
}

}  // namespace
