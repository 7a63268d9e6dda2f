// Reading HUD packs: where their files may sit, what is not installed, and every kind of pack
// that is refused, with the entry named.
#include "sim/pack/pack_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/zip/zip_writer.h"
#include "tests/sim/sim_tool.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A bundled texture's bytes: a real PNG.
std::vector<uint8_t> Png() {
  std::vector<uint8_t> bytes;
  std::string error;
  // EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value; if
  // the read fails, the test goes on with empty bytes, and every comparison against them then
  // fails.
  EXPECT_TRUE(ReadWholeFile(VELOMARK_SOURCE_DIR "/assets/SAMPFUNCS/Velomark/characters/0.png",
                            bytes, error))
      << error;
  return bytes;
}

// The first 24 bytes of a PNG of the size: all the size check reads.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  // The eight-byte PNG signature, then the IHDR chunk's length (13, big-endian) and its type.
  std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Width and then height, each as four big-endian bytes: 4096 becomes 0, 0, 0x10, 0. These end at
  // byte 24.
  for (const uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<uint8_t>(side >> shift));
  }
  // The rest of IHDR: bit depth 8, colour type 6, and zero compression, filter and interlace, then
  // four zero bytes in the chunk's CRC place. That makes 33 bytes in all.
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return bytes;
}

// CRLF line ends are kept, and every laid-out case compares the read settings against these exact
// bytes.
const std::string kSettings = "[Money]\r\nbEnabled=1\r\n";

std::vector<uint8_t> Pack(const std::vector<ZipFileToWrite>& files) { return WriteZip(files); }

// A zip whose first entry (in name order) has a wrong CRC, in its local header and directory.
std::vector<uint8_t> WithBrokenCrc(std::vector<uint8_t> zip) {
  // The end-of-central-directory record is 22 bytes when the zip has no comment, so this assumes
  // WriteZip writes none.
  const size_t end = zip.size() - 22;
  // Offset 16 of that record holds the central directory's start as a little-endian number; only
  // its three low bytes are read, which covers offsets below 16 MB.
  const size_t central = zip[end + 16] | (zip[end + 17] << 8) | (zip[end + 18] << 16);
  // The first local header sits at offset 0 with its CRC-32 at offset 14. Flipping one byte there
  // and the matching byte at offset 16 of the first central header keeps both headers agreeing
  // with each other but not with the data.
  zip[14] ^= 0xFF;
  zip[central + 16] ^= 0xFF;
  return zip;
}

// ---- Accepted packs

struct LaidOutCase {
  // Also names the test instance, so labels must be unique and usable in a test name.
  const char* label;
  std::vector<ZipFileToWrite> files;
  // Whether the pack is expected to carry a settings file.
  bool layout;
  std::vector<size_t> textures;  // the indexes the pack fills
  // Entries the reading keeps but does not install, compared as a whole list, order included.
  std::vector<std::string> notInstalled;
};

// Lets gtest print the parameter as its label instead of dumping its bytes.
void PrintTo(const LaidOutCase& laidOut, std::ostream* out) { *out << laidOut.label; }

class PackReadingTest : public ::testing::TestWithParam<LaidOutCase> {};

TEST_P(PackReadingTest, FindsTheHudWhereverItSits) {
  const LaidOutCase& laidOut = GetParam();
  const PackReading reading = ReadPack(Pack(laidOut.files));
  // Stops here on refusal, since the later checks dereference what an accepted reading fills.
  ASSERT_FALSE(reading.Refused()) << RefusalMessage(reading.refusals, "nothing was installed");
  EXPECT_EQ(reading.HasLayout(), laidOut.layout);
  if (laidOut.layout) {
    EXPECT_EQ(*reading.settings, Bytes(kSettings));
  }
  // Every slot is checked, so a pack that fills an extra index fails as surely as one that misses
  // a wanted index.
  for (size_t i = 0; i < kTextureFileCount; ++i) {
    const bool wanted = std::find(laidOut.textures.begin(), laidOut.textures.end(), i) !=
                        laidOut.textures.end();
    EXPECT_EQ(reading.textures[i].has_value(), wanted) << PackTextureName(i);
    if (wanted) {
      EXPECT_EQ(*reading.textures[i], Png()) << PackTextureName(i);
    }
  }
  EXPECT_EQ(reading.notInstalled, laidOut.notInstalled);
}

// The index each name is expected to fill holds wherever the HUD sits and in any case. For
// example, characters/0.png fills 5 at the top and under Velomark/, while "0 old.png" beside it is
// only listed as not installed.
INSTANTIATE_TEST_SUITE_P(
    Packs, PackReadingTest,
    ::testing::Values(
        LaidOutCase{"AtTheTop",
                    {{"Velomark.ini", Bytes(kSettings)}, {"characters/0.png", Png()}},
                    true,
                    {5},
                    {}},
        LaidOutCase{"UnderOneFolder",
                    {{"My HUD/Velomark.ini", Bytes(kSettings)},
                     {"My HUD/star/star.png", Png()},
                     {"My HUD/read me.txt", Bytes("hello")}},
                    true,
                    {0},
                    {"My HUD/read me.txt"}},
        LaidOutCase{"UnderThePluginsFolder",
                    {{"SAMPFUNCS/Velomark/Velomark.ini", Bytes(kSettings)},
                     {"SAMPFUNCS/Velomark/crosshairs/pistol.png", Png()}},
                    true,
                    {1},
                    {}},
        LaidOutCase{"UnderAFolderAndThePluginsFolder",
                    {{"HUD/SAMPFUNCS/Velomark/Velomark.ini", Bytes(kSettings)},
                     {"HUD/SAMPFUNCS/Velomark.sf.txt", Bytes("not the plug-in")}},
                    true,
                    {},
                    {"HUD/SAMPFUNCS/Velomark.sf.txt"}},
        // A player's own zipped plug-in folder: backups and pictures come along, not installed.
        LaidOutCase{"APlayersZippedFolder",
                    {{"Velomark/Velomark.ini", Bytes(kSettings)},
                     {"Velomark/backups/old.zip", Bytes("PK")},
                     {"Velomark/characters/0.png", Png()},
                     {"Velomark/characters/0 old.png", Png()}},
                    true,
                    {5},
                    {"Velomark/backups/old.zip", "Velomark/characters/0 old.png"}},
        LaidOutCase{"NamesInAnyCase",
                    {{"VELOMARK.INI", Bytes(kSettings)}, {"Characters/Dollar.PNG", Png()}},
                    true,
                    {15},
                    {}},
        LaidOutCase{"ALookOnly",
                    {{"characters/+.png", Png()}, {"characters/-.png", Png()}},
                    false,
                    {16, 17},
                    {}},
        LaidOutCase{"ALayoutOnly", {{"Velomark.ini", Bytes(kSettings)}}, true, {}, {}}),
    [](const ::testing::TestParamInfo<LaidOutCase>& param) { return param.param.label; });

// ---- Refused packs

// A HUD's files beside the entry under test, so that only that entry is wrong.
std::vector<uint8_t> HudWith(ZipFileToWrite entry) {
  // Holds a valid HUD, so a refusal can come only from the added entry, apart from cases that
  // break the zip itself.
  return Pack({{"Velomark.ini", Bytes(kSettings)}, {"characters/0.png", Png()}, std::move(entry)});
}

// A refused pack: a HUD's files with `added` beside them, or what `made` makes when the case
// needs more than one entry or a large one. The packs are made by the test that takes the case,
// not when the cases are listed: every process of the suite lists them all, and a few of these
// packs take a while to deflate.
struct RefusedCase {
  const char* label;
  // Used only when `made` is null.
  ZipFileToWrite added;
  std::string entry;   // named in the refusal; empty for the pack as a whole
  std::string reason;  // found in the message
  // A function pointer so the pack is built when the test runs, not when the list is made.
  std::vector<uint8_t> (*made)() = nullptr;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.label; }

class PackReadingRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PackReadingRefusalTest, IsRefusedWithTheEntryNamed) {
  const RefusedCase& refused = GetParam();
  // Either the lazily made pack or the HUD with the one added entry.
  const PackReading reading = ReadPack(refused.made ? refused.made() : HudWith(refused.added));
  ASSERT_TRUE(reading.Refused()) << "accepted";
  const std::string message = RefusalMessage(reading.refusals, "nothing was installed");
  // The reason only has to appear somewhere, so other refusals in the same message do not fail the
  // case.
  EXPECT_NE(message.find(refused.reason), std::string::npos) << message;
  if (!refused.entry.empty()) {
    // The entry must be quoted in backticks in the text and also recorded on a refusal, so both
    // the message and the structured result name it.
    EXPECT_NE(message.find("`" + refused.entry + "`"), std::string::npos) << message;
    EXPECT_TRUE(
        std::any_of(reading.refusals.begin(), reading.refusals.end(),
                    [&](const PackRefusal& refusal) { return refusal.entry == refused.entry; }))
        << message;
  }
  // The closing passed to RefusalMessage always comes last, whatever the refusals are.
  EXPECT_TRUE(message.ends_with("nothing was installed")) << message;
}

std::vector<uint8_t> TooManyEntries() {
  std::vector<ZipFileToWrite> many;
  // 65 entries, one over the count the reason cites.
  for (int i = 0; i < 65; ++i) many.push_back({"extra/" + std::to_string(i) + ".txt", Bytes("x")});
  return Pack(many);
}

std::vector<uint8_t> TooMuchUnpacked() {
  std::vector<ZipFileToWrite> huge = {{"Velomark.ini", Bytes(kSettings)}};
  // Nine zero-filled entries of 4,000,000 bytes give 36,000,000 bytes unpacked, above 32 MB read
  // either as 32,000,000 or 33,554,432. Zeros deflate to almost nothing, so only the unpacked
  // total is large.
  for (int i = 0; i < 9; ++i) {
    huge.push_back({"extra/" + std::to_string(i) + ".bin", std::vector<uint8_t>(4000000, 0)});
  }
  return Pack(huge);
}

// A PNG header followed by noise, one byte past the texture limit.
std::vector<uint8_t> TextureTooLargeInBytes() {
  std::vector<uint8_t> noise(kPackMaxTextureBytes + 1);
  // A linear congruential generator whose top byte gives noise that deflate cannot shrink, so the
  // packed entry stays about as large as the texture.
  uint32_t state = 1;
  for (uint8_t& byte : noise)
    byte = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
  std::vector<uint8_t> bigPng = PngHeader(16, 16);
  // The noise is trimmed by the header's 33 bytes, so the whole PNG is exactly
  // kPackMaxTextureBytes + 1 bytes.
  bigPng.insert(bigPng.end(), noise.begin(), noise.end() - static_cast<ptrdiff_t>(bigPng.size()));
  return HudWith({"characters/7.png", bigPng});
}

std::vector<uint8_t> SettingsTooLarge() {
  // The 21 bytes of kSettings plus the limit in semicolons put the file 21 bytes over.
  return Pack({{"Velomark.ini", Bytes(kSettings + std::string(kPackMaxSettingsBytes, ';'))}});
}

// 3u << 20 is 3,145,728 zero bytes, which deflate far more than 100 to 1.
std::vector<uint8_t> ABomb() { return HudWith({"extra.bin", std::vector<uint8_t>(3u << 20, 0)}); }

std::vector<uint8_t> BrokenCrc() {
  // The refusal is expected at Velomark.ini, which sorts before Velomark.ini.txt and characters/
  // by byte order, so it is the first entry.
  return WithBrokenCrc(HudWith({"Velomark.ini.txt", Bytes("x")}));
}

std::vector<uint8_t> TwoHuds() {
  // Two settings files in sibling folders, so no single HUD root can be chosen.
  return Pack({{"a/Velomark.ini", Bytes(kSettings)}, {"b/Velomark.ini", Bytes(kSettings)}});
}

std::vector<uint8_t> NoHud() { return Pack({{"read me.txt", Bytes("hello")}}); }

// A pack zipped once more, under any name: the refusal asks for it to be unzipped.
std::vector<uint8_t> ZipInZip() {
  // The inner zip carries a .bin name, so it can only be found by its content.
  return Pack({{"their HUD.bin", Pack({{"Velomark.ini", Bytes(kSettings)}})}});
}

std::vector<uint8_t> CutShort() {
  std::vector<uint8_t> truncated = HudWith({"about.txt", Bytes("hi")});
  // Halving drops the end of the file, where the central directory and its end record sit.
  truncated.resize(truncated.size() / 2);
  return truncated;
}

// Plain text with no zip structure at all, only a HUD-like name.
std::vector<uint8_t> NotAZip() { return Bytes("Velomark.ini"); }

// Fields in order: label, added entry, named entry, reason, maker. The Link and Device entries
// pass a Unix mode as a third member: 0120000 is the symbolic-link type and 0020000 a character
// device. DiffersOnlyByCase expects the HUD's own Velomark.ini to be named, not the added one.
std::vector<RefusedCase> RefusedCases() {
  return {
      {"ProgramByName",
       {"x.asi", Bytes("anything")},
       "x.asi",
       "this pack holds a program, `x.asi`: Velomark packs hold only a settings file and pictures; "
       "nothing was installed"},
      {"PluginByName",
       {"SAMPFUNCS/Velomark.sf", Bytes("anything")},
       "SAMPFUNCS/Velomark.sf",
       "a program"},
      {"ScriptByName",
       {"Install HUD.CMD", Bytes("@echo off")},
       "Install HUD.CMD",
       "this pack holds a script"},
      {"PowerShellByName",
       {"tools/setup.ps1", Bytes("Remove-Item")},
       "tools/setup.ps1",
       "a script"},
      {"ProgramAsATexture",
       {"characters/1.png", Bytes("MZ\x90")},
       "characters/1.png",
       "this pack holds a program"},
      {"ProgramAsAText",
       {"read me.txt", Bytes("\x7f"
                             "ELF\x02")},
       "read me.txt",
       "a program"},
      {"ScriptWithoutExtension", {"notes", Bytes("#!/bin/sh\nrm -rf ~")}, "notes", "a script"},
      {"AbsolutePath", {"/etc/cron.d/x", Bytes("x")}, "/etc/cron.d/x", "an absolute path"},
      {"DriveLetter", {"C:/Windows/x.png", Png()}, "C:/Windows/x.png", "drive letter"},
      {"ClimbsOut", {"../Velomark.ini", Bytes(kSettings)}, "../Velomark.ini", "`..`"},
      {"ClimbsOutInTheMiddle", {"characters/../../x.png", Png()}, "characters/../../x.png", "`..`"},
      {"Backslash",
       {"..\\..\\Velomark.ini", Bytes(kSettings)},
       "..\\..\\Velomark.ini",
       "backslash"},
      {"DeviceName", {"NUL.png", Png()}, "NUL.png", "a device name"},
      {"DeviceFolder", {"con/star.png", Png()}, "con/star.png", "a device name"},
      {"HiddenStream", {"Velomark.ini:hidden", Bytes("x")}, "Velomark.ini:hidden", "colon"},
      {"TrailingDot", {"characters/2.png.", Png()}, "characters/2.png.", "dot or a space"},
      {"ControlCharacter", {"star/\x01star.png", Png()}, "star/\x01star.png", "control characters"},
      {"DiffersOnlyByCase",
       {"VELOMARK.ini", Bytes(kSettings)},
       "Velomark.ini",
       "differ only by case"},
      {"Link",
       {"characters/5.png", Bytes("/home/player/.ssh/id_rsa"), 0120777},
       "characters/5.png",
       "this pack holds a link"},
      {"Device", {"characters/6.png", {}, 0020666}, "characters/6.png", "a special file"},
      {"TooManyEntries",
       {},
       "",
       "the pack holds 65 entries, more than the 64 allowed",
       TooManyEntries},
      {"TooMuchUnpacked", {}, "", "more than the 32 MB allowed", TooMuchUnpacked},
      {"TextureTooLargeInBytes",
       {},
       "characters/7.png",
       "more than the " + std::to_string(kPackMaxTextureBytes) + " allowed",
       TextureTooLargeInBytes},
      {"TextureTooLargeInPixels",
       {"star/star.png", PngHeader(4096, 16)},
       "star/star.png",
       "4096 × 16 pixels"},
      {"SettingsTooLarge",
       {},
       "Velomark.ini",
       "more than the " + std::to_string(kPackMaxSettingsBytes) + " allowed",
       SettingsTooLarge},
      {"ABomb", {}, "extra.bin", "more than 100 times its packed size", ABomb},
      {"NotAPicture",
       {"crosshairs/smg.png", Bytes("a picture, honest")},
       "crosshairs/smg.png",
       "is not a PNG picture"},
      {"BrokenCrc", {}, "Velomark.ini", "its checksum does not match", BrokenCrc},
      {"TwoHuds", {}, "", "more than one HUD: `a/Velomark.ini` and `b/Velomark.ini`", TwoHuds},
      {"NoHud", {}, "", "the pack holds no HUD", NoHud},
      {"ZipInZip", {}, "", "only another zip, `their HUD.bin`: unzip it first", ZipInZip},
      {"CutShort", {}, "", "the pack is cut short", CutShort},
      {"NotAZip", {}, "", "the pack is not a zip archive", NotAZip},
  };
}

// RefusedCases runs when the suite is registered; only the function pointers defer the costly
// packs.
INSTANTIATE_TEST_SUITE_P(Packs, PackReadingRefusalTest, ::testing::ValuesIn(RefusedCases()),
                         [](const ::testing::TestParamInfo<RefusedCase>& param) {
                           return param.param.label;
                         });

// The program files are found by extension even though their content is a single byte.
TEST(PackReadingMessageTest, NamesEveryRefusedEntryWhenThereAreSeveral) {
  const PackReading reading = ReadPack(
      Pack({{"Velomark.ini", Bytes(kSettings)}, {"a.asi", Bytes("x")}, {"b.exe", Bytes("x")}}));
  // Each refusal takes its own line, and the shared explanation joins the closing with "; " after
  // the last one.
  EXPECT_EQ(RefusalMessage(reading.refusals, "nothing was installed"),
            "this pack holds a program, `a.asi`\nthis pack holds a program, `b.exe`\n"
            "Velomark packs hold only a settings file and pictures; nothing was installed");
}

// A release's one program, the plug-in, is taken by the release's rules only, and only beside
// the HUD's folder; by a pack's rules the same zip is refused.
TEST(PackReadingReleaseRulesTest, TakesThePluginOnlyAtItsPlace) {
  // Starts with MZ, so by a pack's rules this is a program.
  const std::vector<uint8_t> plugin = Bytes("MZ\x90 the plug-in");
  // Once at the zip's top and once under a version folder.
  for (const std::string above : {"", "Velomark 1.1/"}) {
    const std::vector<uint8_t> zip =
        Pack({{above + "SAMPFUNCS/Velomark.sf", plugin},
              {above + "SAMPFUNCS/Velomark/Velomark.ini", Bytes(kSettings)},
              {above + "SAMPFUNCS/Velomark/Bundled textures.txt", Bytes("list")}});
    const PackReading release = ReadPack(zip, PackRules::kRelease);
    ASSERT_FALSE(release.Refused()) << above << RefusalMessage(release.refusals, "refused");
    EXPECT_EQ(release.plugin, plugin) << above;
    EXPECT_EQ(release.bundledTextures, Bytes("list")) << above;
    // True here because the HUD sits under SAMPFUNCS/Velomark/.
    EXPECT_TRUE(release.gameFolderLayout) << above;
    // The same bytes under the default pack rules.
    const PackReading pack = ReadPack(zip);
    EXPECT_TRUE(pack.Refused()) << above << "a pack's plug-in was accepted";
    EXPECT_FALSE(pack.plugin.has_value()) << above;
  }
  // Beside a HUD at the zip's top, or with a second plug-in elsewhere: not the plug-in's place.
  for (const auto& files : std::vector<std::vector<ZipFileToWrite>>{
           {{"SAMPFUNCS/Velomark.sf", plugin}, {"Velomark.ini", Bytes(kSettings)}},
           {{"SAMPFUNCS/Velomark.sf", plugin},
            {"old/SAMPFUNCS/Velomark.sf", plugin},
            {"SAMPFUNCS/Velomark/Velomark.ini", Bytes(kSettings)}}}) {
    const PackReading release = ReadPack(Pack(files), PackRules::kRelease);
    // The second file's name tells which of the two zips was accepted.
    EXPECT_TRUE(release.Refused()) << files[1].name;
  }
}

// The bundled HUD zipped by each maker players use, from inside its folder and from above it.
class PackReadingMakersTest : public SimToolTest {};

TEST_F(PackReadingMakersTest, ReadsTheHudZippedByEveryMaker) {
  // A copy of the bundled assets, so the makers can run on a folder with a space in its name.
  const std::filesystem::path hud = scratch / "My HUD";
  std::filesystem::copy(VELOMARK_SOURCE_DIR "/assets/SAMPFUNCS/Velomark", hud,
                        std::filesystem::copy_options::recursive);
  const std::string inside = "cd '" + Utf8Of(hud) + "' && ";
  const std::string above = "cd '" + Utf8Of(scratch) + "' && ";
  // The "inside" commands zip the folder's contents at the top; the "folder" ones put everything
  // under My HUD/. Each tool writes headers its own way, and python's zipfile is given the
  // top-level names explicitly.
  const std::pair<const char*, std::string> makers[] = {
      {"zip.zip", inside + "zip -qr ../zip.zip ."},
      {"zip_folder.zip", above + "zip -qr zip_folder.zip 'My HUD'"},
      {"7z.zip", inside + "7z a -tzip ../7z.zip . >/dev/null"},
      {"7z_folder.zip", above + "7z a -tzip 7z_folder.zip 'My HUD' >/dev/null"},
      {"bsdtar.zip", inside + "bsdtar --format zip -cf ../bsdtar.zip ."},
      {"bsdtar_folder.zip", above + "bsdtar --format zip -cf bsdtar_folder.zip 'My HUD'"},
      {"zipfile.zip",
       inside + "python3 -m zipfile -c ../zipfile.zip Velomark.ini characters crosshairs star"},
  };
  for (const auto& [zip, command] : makers) {
    SCOPED_TRACE(zip);
    // Needs zip, 7z, bsdtar and python3 on the path; a nonzero status stops this maker's checks.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(Utf8Of(scratch / zip), bytes, error)) << error;
    const PackReading reading = ReadPack(bytes);
    ASSERT_FALSE(reading.Refused()) << RefusalMessage(reading.refusals, "not read");
    EXPECT_TRUE(reading.HasLayout());
    // The test expects the bundled folder to fill every texture slot, so each maker's archive must
    // yield all kTextureFileCount textures.
    for (size_t i = 0; i < kTextureFileCount; ++i) {
      EXPECT_TRUE(reading.textures[i].has_value()) << PackTextureName(i);
    }
  }
}

}  // namespace
