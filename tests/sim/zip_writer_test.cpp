// The zip writer: the same files give the same bytes, and other readers read what it wrote.
#include "sim/zip/zip_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/zip/zip_reader.h"
#include "tests/sim/sim_tool.h"

namespace {

class ZipWriterTest : public SimToolTest {};

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Four files that cover the writer's cases: text with CRLF line ends, and 3000 bytes of noise. The
// noise comes from a fixed-seed linear congruential generator, taking the top byte of each step
// with uint32_t wrapping mod 2^32, so every run gets the same bytes. The last two are a non-ASCII
// name and an empty file.
std::vector<ZipFileToWrite> Files() {
  std::vector<uint8_t> noise(3000);
  uint32_t state = 25;
  for (uint8_t& byte : noise)
    byte = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
  return {{"Velomark.ini", Text("[Money]\r\nbEnabled=1\r\n")},
          {"characters/0.png", noise},
          {"Моя сборка/About.txt", Text(std::string(2000, 'x'))},
          {"empty.txt", {}}};
}

// The writer orders entries itself, so the order of its input leaves no mark on the archive.
TEST_F(ZipWriterTest, SameFilesGiveTheSameBytesWhateverTheirOrder) {
  std::vector<ZipFileToWrite> reversed = Files();
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(WriteZip(Files()), WriteZip(reversed));
}

// Needs python3 and unzip on the path; a failed assert in the Python code gives a nonzero status.
TEST_F(ZipWriterTest, ZipfileAndUnzipReadWhatItWrote) {
  const std::vector<uint8_t> zip = WriteZip(Files());
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Utf8Of(scratch / "written.zip"), zip, error)) << error;
  // Python's zipfile lists the names (UTF-8 flagged where not ASCII) and checks every CRC;
  // Info-ZIP's unzip tests the archive on its own.
  const std::string python =
      "python3 -c 'import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "print(\"|\".join(i.filename for i in z.infolist()))\n"
      "assert z.read(\"Velomark.ini\") == b\"[Money]\\r\\nbEnabled=1\\r\\n\"' '" +
      Utf8Of(scratch / "written.zip") + "' >'" + Utf8Of(scratch / "names.txt") + "'";
  ASSERT_EQ(std::system(python.c_str()), 0);
  // Directory order is the byte order of the names: uppercase V comes first, and the Cyrillic
  // name, whose UTF-8 bytes start at 0xD0, comes last.
  EXPECT_EQ(
      ReadLines(scratch / "names.txt"),
      std::vector<std::string>{"Velomark.ini|characters/0.png|empty.txt|Моя сборка/About.txt"});
  const std::string unzip = "unzip -tq '" + Utf8Of(scratch / "written.zip") + "' >/dev/null";
  EXPECT_EQ(std::system(unzip.c_str()), 0);
}

TEST_F(ZipWriterTest, ItsOwnReaderGetsBackEveryFile) {
  const std::vector<uint8_t> zip = WriteZip(Files());
  ZipDirectory directory;
  std::string error;
  ASSERT_TRUE(ReadZipDirectory(zip, 64, directory, error)) << error;
  std::vector<ZipFileToWrite> files = Files();
  // std::string compares chars as unsigned, which gives the same byte order as the directory's.
  std::sort(files.begin(), files.end(),
            [](const ZipFileToWrite& a, const ZipFileToWrite& b) { return a.name < b.name; });
  ASSERT_EQ(directory.entries.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(directory.entries[i].name, files[i].name);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(UnpackZipEntry(zip, directory.entries[i], 1 << 20, bytes, error)) << error;
    EXPECT_EQ(bytes, files[i].bytes) << files[i].name;
  }
  // Deflated where it is smaller (the repeated text), stored where it is not (the noise).
  EXPECT_EQ(directory.entries[3].method, 8) << directory.entries[3].name;
  EXPECT_EQ(directory.entries[1].method, 0) << directory.entries[1].name;
}

}  // namespace
