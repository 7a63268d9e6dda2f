/*
 * Reads a zip held in memory into a PackReading: which HUD files it holds, their bytes, and every
 * reason it is refused. PackReader::Read checks in order the file's size, the zip directory and
 * the summed unpacked size. It then checks each name's shape, program extensions and case clashes,
 * then the single folder where the listed files sit, and last each entry's bytes. After the first
 * three pack-wide checks, refusals pile up instead of stopping the read, and an entry refused by
 * name is never unpacked. Under PackRules::kRelease a plug-in and the bundled textures list are
 * allowed too.
 */
#include "sim/pack/pack_reading.h"

#include <algorithm>
#include <map>
#include <set>

#include "sim/zip/zip_reader.h"

// Sections: names that could land elsewhere · programs by name and by bytes · where the HUD sits
// in the zip · pictures' sizes · reading the pack.

namespace {

// ---- Names that could land elsewhere

std::vector<std::string_view> Parts(std::string_view name) {
  // Splits on '/', keeping empty parts: "a//b/" gives "a", "", "b", "". On the last part find
  // returns npos, and substr clamps npos - start to the rest.
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t slash = name.find('/', start);
    parts.push_back(name.substr(start, slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// Drops everything from the first dot, then trailing spaces, before comparing folded, so "Com1
// .tar.png" gives "com1" and is a device.
bool IsDeviceName(std::string_view part) {
  // Windows opens the device whatever the extension: NUL.png is NUL.
  std::string stem = FoldedName(part.substr(0, part.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static const std::set<std::string, std::less<>> kDevices = {
      "con",  "prn",  "aux",  "nul",  "com0", "com1", "com2",   "com3",   "com4",
      "com5", "com6", "com7", "com8", "com9", "lpt0", "lpt1",   "lpt2",   "lpt3",
      "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9", "clock$", "conin$", "conout$"};
  return kDevices.contains(stem);
}

// What is wrong with a name, as "this pack holds ..." goes on; empty when nothing is.
std::string NameProblem(const ZipEntry& entry) {
  std::string_view name = entry.name;
  if (name.empty()) return "an entry without a name";
  // Only bytes below 0x20 count; the cast keeps UTF-8 bytes, negative as signed char, from
  // matching.
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<uint8_t>(c) < 0x20; })) {
    return "a name with control characters";
  }
  if (name.front() == '/') return "an absolute path";
  if (name.find('\\') != std::string_view::npos) {
    return "a name with a backslash, which Windows reads as a folder";
  }
  // Tested before the general colon check, so "C:x" gets the drive message.
  if (name.size() >= 2 && name[1] == ':') return "a name with a drive letter";
  if (name.find(':') != std::string_view::npos) {
    return "a name with a colon, which Windows reads as a hidden part of a file";
  }
  // A directory entry's name ends in '/'; left there it would give an empty last part and be
  // refused.
  if (entry.directory) name.remove_suffix(1);
  for (const std::string_view part : Parts(name)) {
    if (part == "..") return "a path that climbs out of its folder (`..`)";
    if (part.empty() || part == ".") return "a name with an empty folder or `.`";
    if (part.back() == '.' || part.back() == ' ') {
      return "a name that Windows would change (it ends in a dot or a space)";
    }
    if (IsDeviceName(part)) return "a device name, which Windows opens as a device";
  }
  // The type bits of a Unix mode: 0120000 is a symbolic link, and only no type, 0100000 (regular)
  // and 0040000 (directory) pass.
  if (entry.unixMode) {
    const uint32_t type = *entry.unixMode & 0170000;
    if (type == 0120000) return "a link";
    if (type != 0 && type != 0100000 && type != 0040000) return "a special file";
  }
  return {};
}

// ---- Programs by name and by bytes

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "a program", "a script", or empty.
std::string ProgramByName(std::string_view name) {
  // Compared folded, so "SETUP.EXE" is a program; only the ending counts, so "x.exe.png" passes
  // here but "x.png.exe" does not.
  const std::string folded = FoldedName(name);
  static const char* const kPrograms[] = {".exe", ".dll", ".asi", ".sf",  ".com", ".scr", ".cpl",
                                          ".msi", ".sys", ".drv", ".ocx", ".jar", ".lnk", ".pif"};
  static const char* const kScripts[] = {".cmd", ".bat", ".ps1", ".psm1", ".vbs", ".vbe",
                                         ".js",  ".jse", ".wsf", ".wsh",  ".hta", ".reg",
                                         ".py",  ".sh",  ".lua", ".msc"};
  for (const char* end : kPrograms) {
    if (EndsWith(folded, end)) return "a program";
  }
  for (const char* end : kScripts) {
    if (EndsWith(folded, end)) return "a script";
  }
  return {};
}

std::string ProgramByBytes(const std::vector<uint8_t>& bytes) {
  const auto starts = [&](std::initializer_list<uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
  };
  // Executable headers (MZ, ELF, Mach-O) make a program whatever the name, and "#!" makes a
  // script.
  if (starts({'M', 'Z'}) || starts({0x7F, 'E', 'L', 'F'}) || starts({0xCF, 0xFA, 0xED, 0xFE}) ||
      starts({0xCE, 0xFA, 0xED, 0xFE}) || starts({0xCA, 0xFE, 0xBA, 0xBE})) {
    return "a program";
  }
  if (starts({'#', '!'})) return "a script";
  return {};
}

// ---- Where the HUD sits in the zip

bool IsListed(std::string_view rest, PackRules rules) {
  // rest is the name below the root; the bundled textures list counts only in a release.
  const std::string folded = FoldedName(rest);
  if (rules == PackRules::kRelease && folded == FoldedName(kBundledTexturesName)) return true;
  return folded == FoldedName(kPackSettingsName) || folded == FoldedName(kPackPreviewName) ||
         folded == FoldedName(kPackAboutName) || PackTextureIndex(rest).has_value();
}

// A release's plug-in: SAMPFUNCS/Velomark.sf at the zip's top or under one folder.
bool IsPluginName(std::string_view name) {
  const std::string folded = FoldedName(name);
  const std::string plugin = FoldedName(kReleasePluginName);
  if (!folded.ends_with(plugin)) return false;
  const std::string_view above = std::string_view(folded).substr(0, folded.size() - plugin.size());
  // above must be empty or one folder and its slash: "x/SAMPFUNCS/Velomark.sf" passes,
  // "a/b/SAMPFUNCS/Velomark.sf" and "xsampfuncs/velomark.sf" do not.
  return above.empty() || (above.back() == '/' && above.find('/') == above.size() - 1);
}

// The HUD's folder beside the plug-in's place, folded: "sampfuncs/velomark/" or
// "x/sampfuncs/velomark/".
std::string HudFolderBeside(std::string_view pluginName) {
  std::string folder = FoldedName(pluginName);
  // Cutting ".sf" turns the plug-in's name into the folder of the same name:
  // "x/SAMPFUNCS/Velomark.sf" gives "x/sampfuncs/velomark/".
  folder.resize(folder.size() - std::string_view(".sf").size());
  return folder + "/";
}

// The folder above a listed file, folded: "", "sampfuncs/velomark/", "x/" or
// "x/sampfuncs/velomark/"; none when the name is not a listed file at any of those.
std::optional<std::string> RootOf(std::string_view name, PackRules rules) {
  const std::string plugin = FoldedName(kPackPluginFolder);
  // Folding keeps each character in place, so the folded root's length also cuts the unfolded
  // name.
  const auto under = [&](std::string_view root) -> std::optional<std::string> {
    const std::string folded = FoldedName(name);
    if (!folded.starts_with(root)) return std::nullopt;
    if (!IsListed(name.substr(root.size()), rules)) return std::nullopt;
    return std::string(root);
  };
  // Tried in this order, and the first listed match wins: "Pack/SAMPFUNCS/Velomark/Velomark.ini"
  // fails at "", "sampfuncs/velomark/" and "pack/", and gives "pack/sampfuncs/velomark/".
  if (auto root = under("")) return root;
  if (auto root = under(plugin)) return root;
  const size_t slash = name.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string top = FoldedName(name.substr(0, slash + 1));
  if (auto root = under(top)) return root;
  return under(top + plugin);
}

// ---- Pictures' sizes

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian, as PNG stores its numbers.
uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at) {
  return (static_cast<uint32_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
         bytes[at + 3];
}

// What is wrong with a picture, said after its name, from its header alone (it is decoded
// only when installed or shown); empty when nothing is.
std::string PictureProblem(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 24 ||
      !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    return "is not a PNG picture";
  }
  // A PNG's first chunk, IHDR, holds the width at byte 16 and the height at 20, after the 8-byte
  // signature and the chunk's length and type; the 24-byte check above keeps both reads inside.
  const uint32_t width = Big32(bytes, 16);
  const uint32_t height = Big32(bytes, 20);
  if (width > kPackMaxTextureSide || height > kPackMaxTextureSide) {
    return "is " + std::to_string(width) + " × " + std::to_string(height) +
           " pixels, more than the " + std::to_string(kPackMaxTextureSide) + " × " +
           std::to_string(kPackMaxTextureSide) + " a texture may be";
  }
  return {};
}

// ---- Reading the pack

std::string Quoted(std::string_view name) {
  std::string quoted(1, '`');
  quoted.append(name);
  quoted += '`';
  return quoted;
}

// Read moves reading_ out, so each reader serves a single Read, as ReadPack uses it.
class PackReader {
 public:
  PackReader(std::span<const uint8_t> zip, PackRules rules) : zip_(zip), rules_(rules) {}

  PackReading Read() {
    // Checked before the directory is parsed, so an oversized file is refused without further
    // work.
    if (zip_.size() > kPackMaxFileBytes) {
      Refuse({}, "the pack is larger than any HUD: more than " + Megabytes(kPackMaxFileBytes));
      return std::move(reading_);
    }
    ZipDirectory directory;
    std::string error;
    if (!ReadZipDirectory(zip_, kPackMaxEntries, directory, error)) {
      Refuse({}, "the pack " + error);
      return std::move(reading_);
    }
    uint64_t total = 0;  // 64 sizes of up to 4 GB each overflow a 32-bit size_t
    for (const ZipEntry& entry : directory.entries) total += entry.unpackedSize;
    if (total > kPackMaxUnpackedBytes) {
      Refuse({}, "the pack unpacks to " + Megabytes(total) + ", more than the " +
                     Megabytes(kPackMaxUnpackedBytes) + " allowed");
      return std::move(reading_);
    }
    // bsdtar, zipping ".", names every entry "./...": the same as without.
    for (ZipEntry& entry : directory.entries) {
      while (entry.name.starts_with("./")) entry.name.erase(0, 2);
    }
    // An entry named just "./" is empty after stripping and is dropped here, so every later name
    // is non-empty.
    std::erase_if(directory.entries, [](const ZipEntry& entry) { return entry.name.empty(); });
    CheckNames(directory.entries);
    const std::optional<std::string> root = FindRoot(directory.entries);
    const std::string pluginFolder = FoldedName(kPackPluginFolder);
    // The root must end in the plug-in folder itself, not in a folder merely ending in that text:
    // "x/sampfuncs/velomark/" qualifies, while "" and "x/" do not.
    reading_.gameFolderLayout = root && root->ends_with(pluginFolder) &&
                                (root->size() == pluginFolder.size() ||
                                 (*root)[root->size() - pluginFolder.size() - 1] == '/');
    for (const ZipEntry& entry : directory.entries) {
      if (!entry.directory && !refusedEntries_.contains(entry.name)) ReadEntry(entry, root);
    }
    // Only when nothing else was refused, so a pack already refused does not also get this
    // message.
    if (!reading_.Refused() && !reading_.HasLayout() && !reading_.HasLook()) {
      // A pack zipped once more: the player's next step is to unzip it.
      Refuse({}, zipsInside_.empty()
                     ? "the pack holds no HUD: neither " + std::string(kPackSettingsName) +
                           " nor any of the textures"
                     : "the pack holds no HUD, only another zip, " + Quoted(zipsInside_.front()) +
                           ": unzip it first and try the zip inside");
    }
    return std::move(reading_);
  }

 private:
  static std::string Megabytes(uint64_t bytes) {
    // Rounds up to whole units of 2^20 bytes: one byte gives "1 MB", and kPackMaxFileBytes gives
    // "33 MB".
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
  }

  bool IsPlugin(const ZipEntry& entry) const {
    return rules_ == PackRules::kRelease && !entry.directory && IsPluginName(entry.name);
  }

  // An empty entry marks a refusal of the whole pack, and only named entries are recorded to be
  // skipped later. foreign marks content that is not a HUD's, which RefusalMessage answers with a
  // note on what packs hold.
  void Refuse(const std::string& entry, std::string text, bool foreign = false) {
    reading_.refusals.push_back({entry, std::move(text), foreign});
    if (!entry.empty()) refusedEntries_.insert(entry);
  }

  void CheckNames(const std::vector<ZipEntry>& entries) {
    // Each folded name maps to the first spelling seen, so the first of a case clash stays and
    // each later one is refused.
    std::map<std::string, std::string> byFoldedName;
    for (const ZipEntry& entry : entries) {
      std::string problem = NameProblem(entry);
      if (problem.empty() && !entry.directory && !IsPlugin(entry)) {
        problem = ProgramByName(entry.name);
      }
      if (!problem.empty()) {
        Refuse(entry.name, "this pack holds " + problem + ", " + Quoted(entry.name), true);
        continue;
      }
      std::string folded = FoldedName(entry.name);
      // A directory's trailing '/' is dropped so that folder "Chars/" and file "chars" also clash.
      if (entry.directory) folded.pop_back();
      const auto [first, added] = byFoldedName.emplace(folded, entry.name);
      if (!added) {
        Refuse(entry.name,
               "this pack holds two entries whose names differ only by case, " +
                   Quoted(first->second) + " and " + Quoted(entry.name),
               true);
      }
    }
  }

  // Where the listed files sit; none when the pack holds none, or holds them at two places.
  std::optional<std::string> FindRoot(const std::vector<ZipEntry>& entries) {
    std::map<std::string, std::string> roots;  // folded root -> an entry under it
    for (const ZipEntry& entry : entries) {
      if (entry.directory || refusedEntries_.contains(entry.name)) continue;
      // A plug-in adds the HUD folder beside it as a root, so a release's plug-in and its HUD
      // files agree only when they sit together.
      if (IsPlugin(entry)) roots.emplace(HudFolderBeside(entry.name), entry.name);
      if (auto root = RootOf(entry.name, rules_)) roots.emplace(*root, entry.name);
    }
    if (roots.size() > 1) {
      std::string named;
      for (const auto& [root, entry] : roots)
        named += (named.empty() ? "" : " and ") + Quoted(entry);
      Refuse({}, "this pack holds the files of more than one HUD: " + named, true);
      return std::nullopt;
    }
    if (roots.empty()) return std::nullopt;
    return roots.begin()->first;
  }

  // Anything other than the settings, About.txt or the bundled textures list gets the 4 MB texture
  // limit, unlisted files (empty rest) included.
  size_t LimitOf(std::string_view rest) const {
    const std::string folded = FoldedName(rest);
    if (folded == FoldedName(kPackSettingsName)) return kPackMaxSettingsBytes;
    if (folded == FoldedName(kPackAboutName)) return kPackMaxAboutBytes;
    if (folded == FoldedName(kBundledTexturesName)) return kPackMaxSettingsBytes;
    return kPackMaxTextureBytes;
  }

  void ReadEntry(const ZipEntry& entry, const std::optional<std::string>& root) {
    if (IsPlugin(entry)) {
      ReadPlugin(entry, root);
      return;
    }
    std::optional<std::string_view> rest;
    // root is folded, so the entry's name is folded to test the prefix, and the unfolded name is
    // then cut by the root's length.
    if (root && FoldedName(entry.name).starts_with(*root) &&
        IsListed(std::string_view(entry.name).substr(root->size()), rules_)) {
      rest = std::string_view(entry.name).substr(root->size());
    }
    // A thousand to one is what deflate does at most; pictures and settings come nowhere near.
    constexpr uint32_t kBombRatio = 100;
    // Only entries over 2^20 bytes are judged: 2097152 unpacked from 20480 packed gives 2097152 /
    // 100 = 20971 > 20480, and the entry is refused.
    if (entry.unpackedSize > (1u << 20) && entry.unpackedSize / kBombRatio > entry.packedSize) {
      Refuse(entry.name, Quoted(entry.name) + " unpacks to more than " +
                             std::to_string(kBombRatio) +
                             " times its packed size, as no HUD's file does");
      return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!UnpackZipEntry(zip_, entry, LimitOf(rest.value_or("")), bytes, error)) {
      Refuse(entry.name, Quoted(entry.name) + " " + error);
      return;
    }
    // Sniffing applies to every entry, listed or not, so a program renamed to .png is refused.
    if (const std::string program = ProgramByBytes(bytes); !program.empty()) {
      Refuse(entry.name, "this pack holds " + program + ", " + Quoted(entry.name), true);
      return;
    }
    // Unlisted files are not refused but reported in notInstalled; zips among them are remembered
    // for the no-HUD message.
    if (!rest) {
      constexpr uint8_t kZipStart[] = {'P', 'K', 3, 4};
      if (bytes.size() >= std::size(kZipStart) &&
          std::equal(std::begin(kZipStart), std::end(kZipStart), bytes.begin())) {
        zipsInside_.push_back(entry.name);
      }
      reading_.notInstalled.push_back(entry.name);
      return;
    }
    Place(entry.name, *rest, std::move(bytes));
  }

  // The one program a release holds, only at its place beside the HUD's folder.
  void ReadPlugin(const ZipEntry& entry, const std::optional<std::string>& root) {
    // With clashing roots FindRoot gives none, so a plug-in in such a pack is refused here as
    // well.
    if (root != HudFolderBeside(entry.name)) {
      Refuse(entry.name,
             "this release holds a program away from the plug-in's place, " + Quoted(entry.name),
             true);
      return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!UnpackZipEntry(zip_, entry, kReleaseMaxPluginBytes, bytes, error)) {
      Refuse(entry.name, Quoted(entry.name) + " " + error);
      return;
    }
    reading_.plugin = std::move(bytes);
  }

  void Place(const std::string& name, std::string_view rest, std::vector<uint8_t> bytes) {
    const std::string folded = FoldedName(rest);
    // Text files are kept as they are; the preview and the textures must first pass
    // PictureProblem.
    if (folded == FoldedName(kBundledTexturesName)) {
      reading_.bundledTextures = std::move(bytes);
    } else if (folded == FoldedName(kPackSettingsName)) {
      reading_.settings = std::move(bytes);
    } else if (folded == FoldedName(kPackAboutName)) {
      reading_.about = std::move(bytes);
    } else if (const std::string problem = PictureProblem(bytes); !problem.empty()) {
      Refuse(name, Quoted(name) + " " + problem);
    } else if (folded == FoldedName(kPackPreviewName)) {
      reading_.preview = std::move(bytes);
    } else {
      // IsListed matched rest and it is none of the names above, so it is a texture's and the
      // index exists; case clashes were refused earlier, so each slot is filled at most once.
      reading_.textures[*PackTextureIndex(rest)] = std::move(bytes);
    }
  }

  std::span<const uint8_t> zip_;
  PackRules rules_;
  PackReading reading_;
  // Entry names refused so far, spelled exactly as in the zip.
  std::set<std::string> refusedEntries_;
  std::vector<std::string> zipsInside_;  // entries left out that are zips themselves
};

}  // namespace

bool PackReading::HasLook() const {
  return std::any_of(textures.begin(), textures.end(),
                     [](const auto& texture) { return texture.has_value(); });
}

PackReading ReadPack(std::span<const uint8_t> zip, PackRules rules) {
  return PackReader(zip, rules).Read();
}

std::string RefusalMessage(const std::vector<PackRefusal>& refusals, std::string_view outcome) {
  if (refusals.empty()) return {};
  const bool foreign = std::any_of(refusals.begin(), refusals.end(),
                                   [](const PackRefusal& refusal) { return refusal.foreign; });
  // The note on what packs hold is added once when any refusal is foreign.
  const std::string tail =
      (foreign ? "Velomark packs hold only a settings file and pictures; " : "") +
      std::string(outcome);
  // A lone foreign refusal with outcome "nothing was installed" gives "this pack holds a program,
  // `setup.exe`: Velomark packs hold only a settings file and pictures; nothing was installed".
  // With more refusals, each gets its own line and the tail follows on its own.
  if (refusals.size() == 1) return refusals.front().text + ": " + tail;
  std::string message;
  for (const PackRefusal& refusal : refusals) message += refusal.text + "\n";
  return message + tail;
}
