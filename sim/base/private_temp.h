// Temporary files no other user can touch. Every temporary file of the process lives in one
// folder of its own: velomark-private-XXXXXX in the system's temporary folder, made by mkdtemp
// (mode 0700; on Windows a folder of a random name under the user's own temporary folder, made
// only where no such name exists), so nobody else can enter it, plant a name in it or guess one.
// Files are only ever created where nothing stands (O_EXCL|O_NOFOLLOW; CREATE_NEW): a link or a
// file someone planted is never followed, reused or loaded.
//
// The folder holds a lock for as long as the process runs (POSIX: flock on its lock file;
// Windows: the file kept open without sharing); a folder whose lock anybody can take is a killed
// process's, and the next process to make its folder removes it. Another user's folders are
// never looked into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

// This process's private folder, made on first use and removed when the process ends; empty,
// with error saying why (UTF-8), when it cannot be made. Safe from any thread.
std::filesystem::path ProcessFolder(std::string& error);

// Creates the file, which must not exist in any form (a link included), and writes the bytes
// into it, with the rights a new file gets (the umask's). On failure nothing is left at path
// unless something stood there before.
std::error_code WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Whether this program may create files in the folder, found by creating one of a random name and
// removing it again; the reason when it may not.
std::error_code CanCreateFilesIn(const std::filesystem::path& folder);

// A name beside path that no other writer picks: path + "." + 16 random hex digits + ".tmp".
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path);

// Removes from the temporary folder the private folders of this user's processes that no longer
// run: those whose lock is free, and those without a lock file once a minute old. Folders of
// other users, links and anything not a folder are left alone and never opened.
void RemoveDeadProcessFolders(const std::filesystem::path& temporary);
