#include "sim/base/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "sim/base/utf8_path.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Why the last call failed, if it said: a stream that fails without a system call failing (a
// bad name, a full buffer) leaves errno as it was, and an old errno would tell a wrong reason.
std::string Cause(int error) { return error != 0 ? std::strerror(error) : "no reason given"; }

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const fs::path file_path = PathFromUtf8(path);
  std::error_code status_error;
  if (fs::is_directory(file_path, status_error)) {
    error = "cannot read " + Quoted(path) + ": it is a folder";
    return false;
  }
  errno = 0;
  std::ifstream file(file_path, std::ios::binary);
  if (!file) {
    error = "cannot open " + Quoted(path) + ": " + Cause(errno);
    return false;
  }
  std::vector<uint8_t> contents;
  char chunk[65536];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    contents.insert(contents.end(), chunk, chunk + file.gcount());
  }
  if (file.bad()) {
    error = "cannot read " + Quoted(path);
    return false;
  }
  bytes = std::move(contents);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error) {
  const fs::path temporary = TemporaryPathBeside(PathFromUtf8(path));
  if (const std::error_code written = WriteNewFile(temporary, bytes)) {
    error = "cannot save " + Quoted(path) + ": cannot write the temporary file " +
            Quoted(Utf8Of(temporary)) + ": " + written.message();
    return false;
  }
  std::error_code fs_error;
  fs::rename(temporary, PathFromUtf8(path), fs_error);
  if (fs_error) {
    const std::string cause = fs_error.message();
    fs::remove(temporary, fs_error);
    error = "cannot save " + Quoted(path) + ": " + cause;
    return false;
  }
  return true;
}
