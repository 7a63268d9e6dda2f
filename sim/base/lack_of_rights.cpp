#include "sim/base/lack_of_rights.h"

#include <cerrno>

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace {

// Windows' numbers, written out so that any platform can decide about them; held to the
// system's own header where there is one.
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kWriteProtect = 19;  // a write-protected disk
constexpr uint32_t kPrivilegeNotHeld = 1314;
#if defined(_WIN32)
static_assert(kAccessDenied == ERROR_ACCESS_DENIED && kWriteProtect == ERROR_WRITE_PROTECT &&
              kPrivilegeNotHeld == ERROR_PRIVILEGE_NOT_HELD);
#endif

}  // namespace

bool IsLackOfRightsErrno(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool IsLackOfRightsWindowsError(uint32_t error) {
  return error == kAccessDenied || error == kWriteProtect || error == kPrivilegeNotHeld;
}

bool IsLackOfRights(const std::error_code& error) {
  if (!error) return false;
  if (error.category() == std::system_category()) {
#if defined(_WIN32)
    return IsLackOfRightsWindowsError(static_cast<uint32_t>(error.value()));
#else
    return IsLackOfRightsErrno(error.value());
#endif
  }
  const std::error_condition condition = error.default_error_condition();
  return condition.category() == std::generic_category() && IsLackOfRightsErrno(condition.value());
}
