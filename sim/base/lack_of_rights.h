// "This program has no rights here": the one decision of it, for every error either platform
// reports, so that a save, an install and the preview's folder tell a player the same thing. A
// lack of rights is no permission, a privilege not held or a read-only disk: the player can
// change it (run as administrator, move the game), unlike a fault such as a full disk.
#pragma once

#include <cstdint>
#include <system_error>

// Whether the error is a lack of rights: an error of the C library (errno, generic_category), or
// of the system (system_category: errno's numbers on POSIX, GetLastError's on Windows).
bool IsLackOfRights(const std::error_code& error);

// The same decision for a number of the C library's errno, and for a Windows system error code,
// on either platform (so that each platform's tests hold both).
bool IsLackOfRightsErrno(int error);
bool IsLackOfRightsWindowsError(uint32_t error);
