// Reads a zip with the build's zip reader and writes what it read, so that the Windows build can
// be held to what Python's zipfile reads from the same archives (scripts/stages/test_zip_corpus.sh;
// the native build is held to it by ZipReaderTest).
//
//   velomark_zip_probe IN.zip OUT_FOLDER
// writes OUT_FOLDER/listing.txt, one line per entry as make_corpus.py's manifest has them
// (index, F or D, the name in UTF-8, separated by tabs) and each file entry's bytes to
// OUT_FOLDER/INDEX, and exits 0; on an archive it cannot read, one line on standard error and
// exit status 2. The files are written as bytes, so that no line end is changed on Windows.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/zip/zip_reader.h"

namespace {

// The largest archive and entry of the corpus are far below these.
constexpr size_t kMaxEntries = 64;
constexpr size_t kMaxEntryBytes = size_t{16} << 20;

int Refuse(const std::string& what) {
  std::cerr << "velomark_zip_probe: " << what << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Refuse("usage: velomark_zip_probe IN.zip OUT_FOLDER");
  const std::string zipFile = argv[1];
  const std::string out = argv[2];
  std::vector<uint8_t> zip;
  std::string error;
  if (!ReadWholeFile(zipFile, zip, error)) return Refuse(error);
  ZipDirectory directory;
  if (!ReadZipDirectory(zip, kMaxEntries, directory, error)) return Refuse(zipFile + ": " + error);
  std::error_code made;
  std::filesystem::create_directories(PathFromUtf8(out), made);
  std::string listing;
  for (size_t index = 0; index < directory.entries.size(); ++index) {
    const ZipEntry& entry = directory.entries[index];
    listing +=
        std::to_string(index) + '\t' + (entry.directory ? "D" : "F") + '\t' + entry.name + '\n';
    if (entry.directory) continue;
    std::vector<uint8_t> bytes;
    if (!UnpackZipEntry(zip, entry, kMaxEntryBytes, bytes, error)) {
      return Refuse(zipFile + ": " + entry.name + ": " + error);
    }
    if (!WriteFileAtomically(out + "/" + std::to_string(index), bytes, error)) {
      return Refuse(error);
    }
  }
  if (!WriteFileAtomically(out + "/listing.txt", BytesOf(listing), error)) return Refuse(error);
  return 0;
}
