/*
 * Reads and writes whole files named by UTF-8 paths, turning each failure into a sentence that
 * quotes the path. WriteInto is the one write step: WriteWholeFile points it at the target, and
 * WriteFileAtomically points it at a name from TemporaryPathBeside, which it then renames over the
 * target.
 */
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

// Creates or truncates the file and writes the bytes into it; kOpen or kWrite names the step
// that failed (errno then says why).
enum class WriteStep { kDone, kOpen, kWrite };
WriteStep WriteInto(const fs::path& file_path, std::span<const uint8_t> bytes) {
  std::ofstream file(file_path, std::ios::binary | std::ios::trunc);
  if (!file) return WriteStep::kOpen;
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Buffered data reaches the disk only on close, so a full disk shows up there.
  file.close();
  // A failed write and a failed close both leave the stream failed, so this one test covers both.
  return file ? WriteStep::kDone : WriteStep::kWrite;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  const fs::path file_path = PathFromUtf8(path);
  std::error_code status_error;
  // A failed status query counts as not a folder, and the open below then decides.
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
  // read fails on a short last chunk but still sets gcount: a 70000-byte file yields 65536 bytes,
  // then 4464, then a gcount of 0, which ends the loop.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    contents.insert(contents.end(), chunk, chunk + file.gcount());
  }
  // Reaching the end of the file also fails the stream, so only bad() marks a read error; bytes is
  // left unchanged on any failure.
  if (file.bad()) {
    error = "cannot read " + Quoted(path);
    return false;
  }
  bytes = std::move(contents);
  return true;
}

bool WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  switch (WriteInto(PathFromUtf8(path), bytes)) {
    case WriteStep::kDone: return true;
    case WriteStep::kOpen:
      error = "cannot write " + Quoted(path) + ": " + std::strerror(errno);
      return false;
    case WriteStep::kWrite:
      error = "cannot write " + Quoted(path) + ": writing failed (is the disk full?)";
      return false;
  }
  return false;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error) {
  const fs::path temporary = TemporaryPathBeside(PathFromUtf8(path));
  std::error_code fs_error;
  switch (WriteInto(temporary, bytes)) {
    case WriteStep::kDone: break;
    case WriteStep::kOpen:
      error = "cannot save " + Quoted(path) + ": cannot create the temporary file " +
              Quoted(Utf8Of(temporary)) + ": " + std::strerror(errno);
      return false;
    case WriteStep::kWrite:
      // The partial temporary file is removed, and the error_code overload reports a failure
      // instead of throwing.
      fs::remove(temporary, fs_error);
      error = "cannot save " + Quoted(path) + ": writing failed (is the disk full?)";
      return false;
  }
  fs::rename(temporary, PathFromUtf8(path), fs_error);
  if (fs_error) {
    // The message is copied first, because the remove below reuses fs_error and would overwrite
    // it.
    const std::string cause = fs_error.message();
    fs::remove(temporary, fs_error);
    error = "cannot save " + Quoted(path) + ": " + cause;
    return false;
  }
  return true;
}

fs::path TemporaryPathBeside(const fs::path& path) {
  std::random_device random;
  // Two draws fill the 64 bits: when random() gives 32 bits, the first lands in the high half and
  // the second in the low half.
  const uint64_t token = (static_cast<uint64_t>(random()) << 32) ^ random();
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016" PRIx64 ".tmp", token);
  fs::path temporary = path;
  // += extends the file name instead of adding a folder level, so 'a.png' becomes
  // 'a.png.0123456789abcdef.tmp'.
  temporary += suffix;
  return temporary;
}
