#include "sim/render/file_bytes.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "sim/utf8_path.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A name beside path that no other writer picks: path + "." + 16 random hex digits + ".tmp".
fs::path TemporaryPathBeside(const std::string& path) {
  std::random_device random;
  const uint64_t token = (static_cast<uint64_t>(random()) << 32) ^ random();
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016" PRIx64 ".tmp", token);
  return PathFromUtf8(path + suffix);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const fs::path file_path = PathFromUtf8(path);
  std::error_code status_error;
  if (fs::is_directory(file_path, status_error)) {
    error = "cannot read " + Quoted(path) + ": it is a folder";
    return false;
  }
  std::ifstream file(file_path, std::ios::binary);
  if (!file) {
    error = "cannot open " + Quoted(path) + ": " + std::strerror(errno);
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
  const fs::path temporary = TemporaryPathBeside(path);
  std::error_code fs_error;
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
      error = "cannot save " + Quoted(path) + ": cannot create the temporary file " +
              Quoted(Utf8Of(temporary)) + ": " + std::strerror(errno);
      return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Buffered data reaches the disk only on close, so a full disk shows up there.
    file.close();
    if (!file) {
      fs::remove(temporary, fs_error);
      error = "cannot save " + Quoted(path) + ": writing failed (is the disk full?)";
      return false;
    }
  }
  fs::rename(temporary, PathFromUtf8(path), fs_error);
  if (fs_error) {
    const std::string cause = fs_error.message();
    fs::remove(temporary, fs_error);
    error = "cannot save " + Quoted(path) + ": " + cause;
    return false;
  }
  return true;
}
