// The zip reader held to Python's zipfile on archives made by the zip makers players use, and
// refusing damaged and hostile archives with the reason.
#include "sim/zip/zip_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/zip/zip_writer.h"
#include "tests/sim/sim_tool.h"

#ifdef VELOMARK_HAVE_LIBZIP
#  include <zip.h>
#endif

namespace fs = std::filesystem;

namespace {

// Reads a whole file for comparison. A failed read is recorded as a non-fatal failure with its
// reason, and the test goes on with whatever bytes were read, so the comparison that follows fails
// too.
std::vector<uint8_t> Read(const fs::path& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(ReadWholeFile(Utf8Of(file), bytes, error)) << error;
  return bytes;
}

// One line of the corpus manifest: where the entry sits in its archive's directory, whether it is
// a directory, and its name.
struct ExpectedEntry {
  size_t index = 0;
  bool directory = false;
  std::string name;
};

// ---- The corpus

class ZipReaderTest : public SimToolTest {};

// Builds the corpus with make_corpus.py in the scratch folder. Then, for every archive the
// manifest lists, it checks the entry count, each listed entry's name and kind, and its unpacked
// bytes against the copy zipfile wrote to expected/ARCHIVE.INDEX.
TEST_F(ZipReaderTest, ReadsWhatZipfileReadsFromEveryMaker) {
  const fs::path corpus = scratch / "corpus";
  // VELOMARK_SOURCE_DIR is a string literal, joined at compile time with the literals beside it.
  // The paths are put in single quotes so the shell takes each as one word.
  const std::string command = "python3 '" VELOMARK_SOURCE_DIR
                              "/tests/sim/zip_corpus/make_corpus.py' '" +
                              Utf8Of(corpus) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << "the corpus could not be made: " << command;

  std::map<std::string, std::vector<ExpectedEntry>> expected;
  std::ifstream manifest(corpus / "manifest.txt");
  // Each line holds the archive, index, kind and name, separated by tabs. The name is read to the
  // end of the line, so a tab inside it stays part of the name.
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream fields(line);
    std::string zip, index, kind, name;
    std::getline(fields, zip, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, name);
    // Any kind but D counts as a file. stoul throws on an index that is not a number, and gtest
    // reports that as a failure of this test.
    expected[zip].push_back({std::stoul(index), kind == "D", name});
  }
  // Each maker, stored and deflated, streamed (data descriptors) where it can be.
  ASSERT_EQ(expected.size(), 11u) << "the corpus lacks archives of some maker";

  // The map visits archives in name order and each archive's entries in manifest order, which need
  // not be directory order, so each entry is looked up by its index.
  for (const auto& [zip, entries] : expected) {
    SCOPED_TRACE(zip);
    const std::vector<uint8_t> bytes = Read(corpus / "zips" / zip);
    ZipDirectory directory;
    std::string error;
    ASSERT_TRUE(ReadZipDirectory(bytes, 64, directory, error)) << error;
    ASSERT_EQ(directory.entries.size(), entries.size());
    for (const ExpectedEntry& wanted : entries) {
      const ZipEntry& entry = directory.entries[wanted.index];
      EXPECT_EQ(entry.name, wanted.name);
      EXPECT_EQ(entry.directory, wanted.directory) << wanted.name;
      std::vector<uint8_t> unpacked;
      // Directories are unpacked too and compared with their own expected file; 1 << 20 allows up
      // to 1 MiB per entry.
      ASSERT_TRUE(UnpackZipEntry(bytes, entry, 1 << 20, unpacked, error))
          << wanted.name << ": " << error;
      EXPECT_EQ(unpacked, Read(corpus / "expected" / (zip + "." + std::to_string(wanted.index))))
          << wanted.name;
    }
  }
  // zipfile reads the comments the corpus gave, and so must we.
  ZipDirectory directory;
  std::string error;
  ASSERT_TRUE(ReadZipDirectory(Read(corpus / "zips" / "infozip.zip"), 64, directory, error));
  EXPECT_EQ(directory.comment, "a comment");
}

#ifdef VELOMARK_HAVE_LIBZIP
// What libzip reads from a zip: each entry's name (libzip guesses UTF-8 or code page 437 for
// names without the flag) and bytes. Opened without ZIP_CHECKCONS, which refuses bsdtar's
// archives: with a data descriptor their local headers give the unpacked size but leave the CRC
// and packed size 0, as the format lets them (the descriptor after the data has them).
std::vector<std::pair<std::string, std::vector<uint8_t>>> ReadWithLibzip(const fs::path& file) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  int error = 0;
  zip_t* archive = zip_open(Utf8Of(file).c_str(), ZIP_RDONLY, &error);
  // A failed open gives one failure and an empty list, which then fails the caller's size
  // comparison.
  if (archive == nullptr) {
    ADD_FAILURE() << "libzip cannot open " << Utf8Of(file) << ": error " << error;
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    EXPECT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
    // The buffer is sized from the stat and stays zero-filled if the entry cannot be opened; a
    // read that returns fewer bytes fails the expectation.
    std::vector<uint8_t> bytes(stat.size);
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    EXPECT_NE(entry, nullptr) << stat.name;
    if (entry != nullptr) {
      EXPECT_EQ(zip_fread(entry, bytes.data(), bytes.size()),
                static_cast<zip_int64_t>(bytes.size()))
          << stat.name;
      zip_fclose(entry);
    }
    entries.emplace_back(stat.name, std::move(bytes));
  }
  zip_close(archive);
  return entries;
}

// The same corpus held to libzip: every archive in zips/ is read by both readers and compared
// entry by entry, by position in the directory.
TEST_F(ZipReaderTest, ReadsWhatLibzipReadsFromEveryMaker) {
  const fs::path corpus = scratch / "corpus";
  const std::string command = "python3 '" VELOMARK_SOURCE_DIR
                              "/tests/sim/zip_corpus/make_corpus.py' '" +
                              Utf8Of(corpus) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << "the corpus could not be made: " << command;
  size_t zips = 0;
  // The iterator's order is unspecified, but each archive is checked on its own, and the count at
  // the end catches one that is missing.
  for (const fs::directory_entry& zip : fs::directory_iterator(corpus / "zips")) {
    SCOPED_TRACE(Utf8Of(zip.path().filename()));
    ++zips;
    const std::vector<uint8_t> bytes = Read(zip.path());
    ZipDirectory directory;
    std::string error;
    ASSERT_TRUE(ReadZipDirectory(bytes, 64, directory, error)) << error;
    const auto expected = ReadWithLibzip(zip.path());
    ASSERT_EQ(directory.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(directory.entries[i].name, expected[i].first);
      std::vector<uint8_t> unpacked;
      ASSERT_TRUE(UnpackZipEntry(bytes, directory.entries[i], 1 << 20, unpacked, error)) << error;
      EXPECT_EQ(unpacked, expected[i].second) << expected[i].first;
    }
  }
  EXPECT_EQ(zips, 11u);
}
#endif

// ---- Damaged and hostile archives

// Two entries as the writer lays them out: "a.txt" deflated, then "b.txt" stored.
struct Layout {
  // The archive's bytes and the offsets of each entry's local header, each directory entry and the
  // end record. localA stays 0 because a.txt is written first.
  std::vector<uint8_t> bytes;
  size_t localA = 0, localB = 0, centralA = 0, centralB = 0, end = 0;

  // Little-endian. The top byte is widened to uint32_t first because a uint8_t promotes to int,
  // and a byte of 0x80 or more shifted by 24 would not fit in an int.
  uint32_t Get32(size_t at) const {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
  }
  void Put16(size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  void Put32(size_t at, uint32_t value) {
    Put16(at, static_cast<uint16_t>(value));
    Put16(at + 2, static_cast<uint16_t>(value >> 16));
  }
  // A field that the local header at offset local and the directory's entry both hold: local
  // offset given, the central one 2 bytes further on (after "version made by").
  void PutBoth16(size_t local, size_t central, size_t field, uint16_t value) {
    Put16(local + field, value);
    Put16(central + field + 2, value);
  }
  void PutBoth32(size_t local, size_t central, size_t field, uint32_t value) {
    Put32(local + field, value);
    Put32(central + field + 2, value);
  }
};

// WriteZip is given b.txt first, yet a.txt lands at offset 0 because the writer orders entries by
// name. The offsets count no extra fields or comments. b's local header follows a's 30-byte
// header, its 5-byte name and its packed data, whose size sits at offset 18. The end record is the
// last 22 bytes, and its offset 16 gives where the directory starts. b's directory entry follows
// a's 46 fixed bytes and 5-byte name.
Layout TwoEntries() {
  Layout layout;
  layout.bytes = WriteZip({{"b.txt", {'h', 'i'}}, {"a.txt", std::vector<uint8_t>(5000, 'a')}});
  layout.localB = 30 + 5 + layout.Get32(18);
  layout.end = layout.bytes.size() - 22;
  layout.centralA = layout.Get32(layout.end + 16);
  layout.centralB = layout.centralA + 46 + 5;
  return layout;
}

// Offsets of a local header's fields; the directory's are 2 further on.
constexpr size_t kFlags = 6, kMethod = 8, kCrc = 14, kPacked = 18, kUnpacked = 22;

// One damaged archive: label names the test instance, damage changes the undamaged layout in
// place, and reason must appear in the error. The default limits let the undamaged archive
// through; a case lowers one of them to be refused by it.
struct HostileCase {
  const char* label;
  std::function<void(Layout&)> damage;
  const char* reason;  // found in the error
  size_t unpackLimit = 1 << 20;
  size_t maxEntries = 64;
};

// gtest prints a parameter with this, so a failure names its case instead of dumping the struct's
// bytes.
void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.label; }

class ZipReaderHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Some damage shows only while unpacking (a checksum, a size, the limit). So after the directory
// is read, each entry is unpacked in order until the first refusal, and the error from that
// refusal is the one checked.
TEST_P(ZipReaderHostileTest, IsRefusedWithTheReason) {
  const HostileCase& hostile = GetParam();
  Layout layout = TwoEntries();
  hostile.damage(layout);
  ZipDirectory directory;
  std::string error;
  bool read = ReadZipDirectory(layout.bytes, hostile.maxEntries, directory, error);
  for (size_t i = 0; read && i < directory.entries.size(); ++i) {
    std::vector<uint8_t> bytes;
    read = UnpackZipEntry(layout.bytes, directory.entries[i], hostile.unpackLimit, bytes, error);
    if (!read) {
      // A refusal must leave the output empty, not half filled.
      EXPECT_TRUE(bytes.empty()) << "a refused entry's bytes were handed out";
    }
  }
  EXPECT_FALSE(read) << "read whole";
  EXPECT_NE(error.find(hostile.reason), std::string::npos) << "the error: " << error;
}

// The last argument names each instance after its label, so labels must stay unique and made only
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Archives, ZipReaderHostileTest,
    ::testing::Values(
        HostileCase{"NotAZip", [](Layout& l) { l.bytes.assign(200, 'x'); }, "not a zip archive"},
        HostileCase{"TooShort", [](Layout& l) { l.bytes.resize(10); }, "too short"},
        HostileCase{"CutShort", [](Layout& l) { l.bytes.resize(l.bytes.size() - 40); },
                    "cut short"},
        HostileCase{"TrailingGarbage",
                    [](Layout& l) {
                      // Four bytes after the end record, which then no longer ends the file.
                      l.bytes.insert(l.bytes.end(), {'j', 'u', 'n', 'k'});
                    },
                    "bytes after the end"},
        HostileCase{"SpannedFirstPart",
                    [](Layout& l) {
                      // The marker a spanned archive's first part begins with; inserting it also
                      // moves every offset 4 bytes on.
                      l.bytes.insert(l.bytes.begin(), {'P', 'K', 7, 8});
                    },
                    "split over several files"},
        HostileCase{"SpannedDiskNumber", [](Layout& l) { l.Put16(l.end + 4, 1); },
                    "split over several files"},
        HostileCase{"Zip64Locator",
                    [](Layout& l) {
                      // A 20-byte zip64 end locator, its signature PK 6 7 followed by zeros,
                      // placed just before the end record, where zip64 archives have it.
                      std::vector<uint8_t> locator(20, 0);
                      locator[0] = 'P';
                      locator[1] = 'K';
                      locator[2] = 6;
                      locator[3] = 7;
                      l.bytes.insert(l.bytes.begin() + static_cast<ptrdiff_t>(l.end),
                                     locator.begin(), locator.end());
                    },
                    "zip64"},
        HostileCase{"Zip64Sizes", [](Layout& l) { l.Put32(l.centralB + 24, 0xFFFFFFFF); }, "zip64"},
        HostileCase{"TooManyEntries", [](Layout&) {}, "more than the 1 allowed", 1 << 20, 1},
        HostileCase{"DirectoryOutsideTheFile", [](Layout& l) { l.Put32(l.end + 16, 1u << 30); },
                    "outside the file"},
        HostileCase{"FewerEntriesThanCounted",
                    [](Layout& l) {
                      // Both counts in the end record (this disk's at offset 8, the total at
                      // offset 10) claim 3 entries where the directory holds 2.
                      l.Put16(l.end + 8, 3);
                      l.Put16(l.end + 10, 3);
                    },
                    "fewer entries"},
        HostileCase{"LocalNameDiffers", [](Layout& l) { l.bytes[l.localB + 30] = 'c'; },
                    "disagrees with the directory"},
        HostileCase{"LocalSizeDiffers", [](Layout& l) { l.Put32(l.localB + kUnpacked, 1); },
                    "disagrees with the directory"},
        HostileCase{"MissingLocalHeader", [](Layout& l) { l.Put32(l.centralB + 42, 7); },
                    "local header is missing"},
        HostileCase{"EntriesShareBytes",
                    [](Layout& l) {
                      // a.txt's data made to run over b.txt's local header
                      l.PutBoth32(l.localA, l.centralA, kPacked, l.Get32(kPacked) + 10);
                    },
                    "share bytes"},
        HostileCase{"DescriptorMissing",
                    [](Layout& l) { l.PutBoth16(l.localA, l.centralA, kFlags, 1u << 3); },
                    "data descriptor disagrees"},
        HostileCase{"Encrypted", [](Layout& l) { l.PutBoth16(l.localA, l.centralA, kFlags, 1); },
                    "encrypted"},
        HostileCase{"OtherMethod",
                    [](Layout& l) { l.PutBoth16(l.localA, l.centralA, kMethod, 12); }, "method 12"},
        HostileCase{"BrokenCrc",
                    [](Layout& l) { l.PutBoth32(l.localB, l.centralB, kCrc, 0x12345678); },
                    "checksum"},
        HostileCase{"UnpacksBeyondItsHeader",
                    [](Layout& l) { l.PutBoth32(l.localA, l.centralA, kUnpacked, 100); },
                    "more than its header says"},
        HostileCase{"UnpacksShortOfItsHeader",
                    [](Layout& l) { l.PutBoth32(l.localA, l.centralA, kUnpacked, 6000); },
                    "less than its header says"},
        HostileCase{"OverTheLimit", [](Layout&) {}, "more than the 4000 allowed", 4000},
        HostileCase{"PackedDataCut",
                    [](Layout& l) { l.PutBoth32(l.localA, l.centralA, kPacked, 3); }, "cut short"},
        HostileCase{"PackedDataDamaged", [](Layout& l) { l.bytes[l.localA + 35] = 0xFF; },
                    "cannot be unpacked"},
        HostileCase{"StoredSizesDiffer",
                    [](Layout& l) { l.PutBoth32(l.localB, l.centralB, kUnpacked, 1); },
                    "sizes differ"},
        HostileCase{"FalseUtf8Name",
                    [](Layout& l) {
                      // Bit 11 marks the name as UTF-8. The first name byte becomes 0xFF, never
                      // valid in UTF-8, in both headers, so the two names still agree and only the
                      // UTF-8 check can refuse the entry.
                      l.PutBoth16(l.localB, l.centralB, kFlags, 1u << 11);
                      l.bytes[l.localB + 30] = 0xFF;
                      l.bytes[l.centralB + 46] = 0xFF;
                    },
                    "marked UTF-8"}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return param.param.label; });

TEST_F(ZipReaderTest, ReadsTheUndamagedArchiveOfTheTable) {
  // The table's damage is all that makes its archives fail.
  const Layout layout = TwoEntries();
  ZipDirectory directory;
  std::string error;
  // The limits are exactly what this archive needs (2 entries, then 5000 and 2 bytes), so reaching
  // a limit is allowed and only going over it is refused.
  ASSERT_TRUE(ReadZipDirectory(layout.bytes, 2, directory, error)) << error;
  ASSERT_EQ(directory.entries.size(), 2u);
  std::vector<uint8_t> bytes;
  // Entry 0 is a.txt because the directory is in name order.
  ASSERT_TRUE(UnpackZipEntry(layout.bytes, directory.entries[0], 5000, bytes, error)) << error;
  EXPECT_EQ(bytes, std::vector<uint8_t>(5000, 'a'));
  // bytes is reused, so getting exactly "hi" shows that unpacking replaces the output instead of
  // appending to it.
  ASSERT_TRUE(UnpackZipEntry(layout.bytes, directory.entries[1], 2, bytes, error)) << error;
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'h', 'i'}));
}

}  // namespace
