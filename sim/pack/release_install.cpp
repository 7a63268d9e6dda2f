/*
 * Updates an installed Velomark from a release zip. InstallRelease first checks that the game
 * folder and the plug-ins folder exist, reads the zip with a size cap, checks it against
 * SHA256SUMS when one lies beside it, reads it by the release's rules and requires every file.
 * UpdatePlan then compares the release with the installed files and decides, file by file, whether
 * to add, replace, keep or add settings keys. The HUD files to be written are staged in a private
 * folder to check that their pictures decode. Only after that, and only when something changes,
 * are the files checked for writing, a backup written and the files replaced.
 */
#include "sim/pack/release_install.h"

#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/hud_writes.h"
#include "sim/pack/installed_hud.h"
#include "sim/pack/pack_files.h"
#include "sim/pack/pack_trial.h"
#include "sim/pack/release_checksums.h"
#include "sim/pack/sha256.h"
#include "sim/play/sim_error.h"

// Sections: reading the release · what to write · install.

namespace fs = std::filesystem;

namespace {

// ---- Reading the release

std::string Nothing(const std::string& why) { return why + "; " + kNothingInstalled; }

// The same size-first reading as a pack's, except that an oversized release is an error here
// rather than a refusal.
std::vector<uint8_t> ReleaseBytes(const fs::path& release) {
  std::error_code error;
  const uintmax_t size = fs::file_size(release, error);
  if (error) throw SimError(Nothing("cannot read " + Utf8Of(release) + ": " + error.message()));
  if (size > kPackMaxFileBytes) {
    throw SimError(Nothing(Utf8Of(release.filename()) + " is larger than any Velomark release"));
  }
  std::vector<uint8_t> bytes;
  std::string readError;
  if (!ReadWholeFile(Utf8Of(release), bytes, readError)) throw SimError(Nothing(readError));
  return bytes;
}

// The refusals, with what a release may hold instead of what a pack may.
std::string ReleaseRefusal(std::vector<PackRefusal> refusals) {
  bool foreign = false;
  // Clears each refusal's foreign flag while noting whether any was set, and puts one release-wide
  // sentence before the outcome instead. Because the exchange sits on the left of ||, it runs for
  // every refusal and does not stop at the first true.
  for (PackRefusal& refusal : refusals) foreign = std::exchange(refusal.foreign, false) || foreign;
  return RefusalMessage(refusals, (foreign ? "a Velomark release holds only the plug-in, its "
                                             "settings file, its pictures and a read-me; "
                                           : "") +
                                      std::string(kNothingInstalled));
}

// Lists every missing part in one message, joined by ", ", with HUD files under the plug-in
// folder's prefix. UpdatePlan dereferences the plug-in, settings, textures and bundled list
// unchecked, so this must pass before a plan is built.
void RequireWhole(const PackReading& reading, const fs::path& release) {
  std::vector<std::string> missing;
  if (!reading.plugin) missing.emplace_back(kReleasePluginName);
  const std::string folder(kPackPluginFolder);
  if (!reading.settings) missing.push_back(folder + std::string(kPackSettingsName));
  for (size_t i = 0; i < kTextureFileCount; ++i) {
    if (!reading.textures[i]) missing.push_back(folder + PackTextureName(i));
  }
  if (!reading.bundledTextures) missing.push_back(folder + std::string(kBundledTexturesName));
  if (missing.empty()) return;
  std::string listed;
  for (const std::string& name : missing) listed += (listed.empty() ? "" : ", ") + name;
  throw SimError(
      Nothing(Utf8Of(release.filename()) + " is not a whole Velomark release: it lacks " + listed));
}

// ---- What to write

std::string_view TextOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// (name folded, checksum) of every texture a release bundled.
std::set<std::pair<std::string, std::string>> BundledTextures(const std::vector<uint8_t>& list) {
  // Names are folded so that a listing differing only in case still matches the installed
  // texture's name.
  std::set<std::pair<std::string, std::string>> bundled;
  for (const ChecksumLine& line : ChecksumLines(TextOf(list))) {
    bundled.emplace(FoldedName(line.name), line.sha256);
  }
  return bundled;
}

// Decides, for each release file, what happens to its installed copy, in the order plug-in,
// settings, textures; that is also the order of done_. It keeps a reference to the reading, which
// must outlive the plan. before_ holds the installed files and changes_ holds only what is to be
// written.
class UpdatePlan {
 public:
  UpdatePlan(const PackReading& release, std::vector<ZipFileToWrite> before)
      : release_(release), before_(std::move(before)) {
    Plugin();
    Settings();
    Textures();
  }

  const std::vector<HudChange>& Changes() const { return changes_; }
  const std::vector<ZipFileToWrite>& Before() const { return before_; }
  // The HUD's files written, as a pack names them, for the pictures' check.
  std::vector<ZipFileToWrite> HudWritten() const {
    std::vector<ZipFileToWrite> files;
    for (const HudChange& change : changes_) {
      // The plug-in is left out because it is not a HUD file; the names stay as a pack names them,
      // which is the form StagedHud lays out.
      if (change.name != kReleasePluginName) files.push_back({change.name, *change.bytes});
    }
    return files;
  }
  const std::vector<ReleaseFileDone>& Done() const { return done_; }
  const std::vector<AddedSetting>& Added() const { return added_; }

 private:
  // The file as replaced by the release's: added, replaced or already the same.
  void Take(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t>* old = BytesIn(before_, name);
    // Identical bytes are reported unchanged and not written; a file that is not installed is
    // added.
    if (old && *old == bytes) {
      Say(name, ReleaseFileOutcome::kUnchanged);
      return;
    }
    changes_.push_back({name, bytes});
    Say(name, old ? ReleaseFileOutcome::kReplaced : ReleaseFileOutcome::kAdded);
  }

  void Say(const std::string& name, ReleaseFileOutcome outcome) {
    const bool plugin = name == kReleasePluginName;
    // Reported names are in game-folder form: the plug-in's name as it is, every other name under
    // the plug-in folder.
    done_.push_back({plugin ? name : std::string(kPackPluginFolder) + name, outcome});
  }

  void Plugin() { Take(std::string(kReleasePluginName), *release_.plugin); }

  void Settings() {
    const std::string name(kPackSettingsName);
    const std::vector<uint8_t>* old = BytesIn(before_, name);
    // With no installed settings file the release's is taken whole. Otherwise the player's file
    // stays and WithNewKeys adds only the keys it lacks, so the player's values survive an update;
    // when none are added, the file is kept untouched.
    if (!old) {
      Take(name, *release_.settings);
      return;
    }
    UpdatedSettings updated = WithNewKeys(TextOf(*old), TextOf(*release_.settings));
    if (updated.added.empty()) {
      Say(name, ReleaseFileOutcome::kKept);
      return;
    }
    changes_.push_back({name, std::vector<uint8_t>(updated.text.begin(), updated.text.end())});
    Say(name, ReleaseFileOutcome::kKeysAdded);
    added_ = std::move(updated.added);
  }

  void Textures() {
    const auto bundled = BundledTextures(*release_.bundledTextures);
    for (size_t i = 0; i < kTextureFileCount; ++i) {
      const std::string name = PackTextureName(i);
      const std::vector<uint8_t>* old = BytesIn(before_, name);
      // An installed texture that differs from the release's is kept when its folded name and hash
      // match no texture this or an earlier release bundled, that is, the player's own picture.
      // One that matches a bundled texture is replaced.
      if (old && *old != *release_.textures[i] &&
          !bundled.contains({FoldedName(name), Sha256Hex(*old)})) {
        Say(name, ReleaseFileOutcome::kKept);
        continue;
      }
      Take(name, *release_.textures[i]);
    }
  }

  const PackReading& release_;
  std::vector<ZipFileToWrite> before_;
  std::vector<HudChange> changes_;
  std::vector<ReleaseFileDone> done_;
  std::vector<AddedSetting> added_;
};

// The install as it is, laid out as in the game folder, so that undo knows the plug-in's place.
std::vector<ZipFileToWrite> AsGameFolder(std::vector<ZipFileToWrite> files) {
  for (ZipFileToWrite& file : files) {
    // Prefixes every name except the plug-in's with the plug-in folder, the same way Say does.
    if (file.name != kReleasePluginName) file.name = std::string(kPackPluginFolder) + file.name;
  }
  return files;
}

}  // namespace

// ---- Install

ReleaseInstall InstallRelease(const fs::path& gameDir, const fs::path& release) {
  std::error_code missing;
  // is_directory with an error code also returns false on an error, which is reported the same
  // way.
  if (!fs::is_directory(gameDir, missing)) {  // a mistyped folder is not made
    throw SimError(Nothing("there is no game folder " + Utf8Of(gameDir)));
  }
  // The plug-in goes beside the host framework's other plug-ins, never into a folder made here.
  const fs::path pluginsFolder = GameFileOf(gameDir, std::string(kReleasePluginName)).parent_path();
  if (!fs::is_directory(pluginsFolder, missing)) {
    throw SimError(Nothing(Utf8Of(gameDir) + " holds no " + Utf8Of(pluginsFolder.filename()) +
                           " folder: is it the game's folder, with the host framework installed?"));
  }
  const std::vector<uint8_t> bytes = ReleaseBytes(release);
  ReleaseInstall install;
  try {
    // False when no SHA256SUMS lies beside the zip. A mismatch or a missing line is rethrown with
    // the nothing-installed ending.
    install.checksumChecked = MatchesSumsBeside(release, bytes);
  } catch (const SimError& error) {
    throw SimError(Nothing(error.what()));
  }
  const PackReading reading = ReadPack(bytes, PackRules::kRelease);
  // Refusals are reported before completeness, and both come before anything in the game folder is
  // read.
  if (reading.Refused()) throw SimError(ReleaseRefusal(reading.refusals));
  RequireWhole(reading, release);

  std::vector<ZipFileToWrite> before = InstalledHud(gameDir);
  // The installed plug-in joins the installed files so the plan can compare it and the backup
  // holds it.
  if (auto plugin = InstalledPlugin(gameDir)) before.push_back(std::move(*plugin));
  // An empty backup could not say that the plug-in was missing, for undo to remove it again.
  if (before.empty()) {
    throw SimError(Nothing(Utf8Of(gameDir) +
                           " holds no Velomark to update: for a first install, "
                           "unzip " +
                           Utf8Of(release.filename()) + " into it"));
  }
  std::optional<UpdatePlan> plan;
  try {
    // Any SimError raised while planning is rethrown with the nothing-installed ending.
    plan.emplace(reading, std::move(before));
  } catch (const SimError& error) {
    throw SimError(Nothing(error.what()));
  }
  const std::vector<ZipFileToWrite> hudWritten = plan->HudWritten();
  // The files are staged over the installed HUD so the pictures are decoded as they would stand
  // after the update; the plug-in itself is not staged.
  const StagedHud staged(gameDir, hudWritten);
  const std::vector<std::string> undecodable = UndecodablePictures(staged, hudWritten);
  if (!undecodable.empty()) {
    std::string message;
    // Every undecodable picture is listed, one a line, before the ending.
    for (const std::string& line : undecodable) message += line + "\n";
    throw SimError(message + kNothingInstalled);
  }

  // When every file is unchanged or kept, nothing is written and no backup is made, so
  // install.backup stays empty.
  if (!plan->Changes().empty()) {
    CheckHudFilesWritable(gameDir, plan->Changes());
    // The backup holds every installed file in game-folder form, the plug-in included, and is
    // written before any file is replaced.
    install.backup = WriteBackup(gameDir, AsGameFolder(plan->Before()));
    try {
      ReplaceHudFiles(gameDir, plan->Changes(), plan->Before());
    } catch (const SimError& error) {
      std::error_code ignored;  // nothing was installed: nothing to undo
      fs::remove(install.backup, ignored);
      // Windows keeps a loaded plug-in's file from being replaced.
      throw SimError(std::string(error.what()) +
                     "; if the game is running, close it and update again");
    }
  }
  // The report is filled in only after a successful write, or when there was nothing to write; the
  // zip's other files pass through as not installed.
  install.addedSettings = plan->Added();
  install.files = plan->Done();
  install.notInstalled = reading.notInstalled;
  return install;
}
