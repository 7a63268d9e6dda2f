// Reads a zip with the build's zip reader and writes what it read, so that the Windows build can
// be held to what Python's zipfile reads from the same archives (scripts/stages/test_zip_corpus.sh;
// the native build is held to it by ZipReaderTest).
//
//   velomark_zip_probe IN.zip OUT_FOLDER
// writes OUT_FOLDER/listing.txt, one line per entry as make_corpus.py's manifest has them
// (index, F or D, the name in UTF-8, separated by tabs) and each file entry's bytes to
// OUT_FOLDER/INDEX, and exits 0; on an archive it cannot read, one line on standard error and
// exit status 2. The listing is written in binary, so that no line end is changed on Windows.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/zip/zip_reader.h"

namespace {

// The largest archive and entry of the corpus are far below these.
constexpr size_t kMaxEntries = 64;
constexpr size_t kMaxEntryBytes = size_t{16} << 20;

bool WriteAll(const std::filesystem::path& file, const char* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

int Refuse(const std::string& what) {
  std::cerr << "velomark_zip_probe: " << what << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Refuse("usage: velomark_zip_probe IN.zip OUT_FOLDER");
  const std::filesystem::path zipFile = argv[1];
  const std::filesystem::path out = argv[2];
  std::ifstream in(zipFile, std::ios::binary);
  if (!in) return Refuse(std::string(argv[1]) + ": cannot be opened");
  const std::vector<uint8_t> zip((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  ZipDirectory directory;
  std::string error;
  if (!ReadZipDirectory(zip, kMaxEntries, directory, error)) {
    return Refuse(std::string(argv[1]) + ": " + error);
  }
  std::error_code made;
  std::filesystem::create_directories(out, made);
  std::string listing;
  for (size_t index = 0; index < directory.entries.size(); ++index) {
    const ZipEntry& entry = directory.entries[index];
    listing +=
        std::to_string(index) + '\t' + (entry.directory ? "D" : "F") + '\t' + entry.name + '\n';
    if (entry.directory) continue;
    std::vector<uint8_t> bytes;
    if (!UnpackZipEntry(zip, entry, kMaxEntryBytes, bytes, error)) {
      return Refuse(std::string(argv[1]) + ": " + entry.name + ": " + error);
    }
    if (!WriteAll(out / std::to_string(index), reinterpret_cast<const char*>(bytes.data()),
                  bytes.size())) {
      return Refuse((out / std::to_string(index)).string() + ": cannot be written");
    }
  }
  if (!WriteAll(out / "listing.txt", listing.data(), listing.size())) {
    return Refuse((out / "listing.txt").string() + ": cannot be written");
  }
  return 0;
}
