// velomark-sim --preview (preview.h).
//
// Sections: the preview's timeline and its scenario at one size; the ledger of the files the
// preview wrote (checksums, reading, saving, ownership); the main display's size; the preview.
#include "sim/play/preview.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

#include "sim/base/checksum.h"
#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/play/preview_folder.h"
#include "sim/play/preview_states.h"
#include "sim/play/scenario.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/sim_error.h"

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLedgerHeading =
    "Files written by velomark-sim --preview, which replaces or removes them only while they are "
    "unchanged: checksum, size in bytes, name.";

// Tells a file the preview wrote from one changed since.
uint64_t Checksum(const std::vector<uint8_t>& bytes) {
  return ::Checksum(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

struct Written {
  uint64_t checksum;
  uint64_t size;
};

// The files of the folder the preview wrote, as it wrote them.
class Ledger {
 public:
  explicit Ledger(fs::path folder) : folder_(std::move(folder)) {}

  // Throws SimError when the ledger's name is taken by a file the preview did not write.
  void Read() {
    std::ifstream file(Path(), std::ios::binary);
    if (!file) return;
    std::string line;
    if (!std::getline(file, line) || Trimmed(line) != kLedgerHeading) {
      throw SimError(Utf8Of(Path()) + ": not the preview's list of its files; move it away");
    }
    while (std::getline(file, line)) {
      std::istringstream fields(Trimmed(line));
      std::string checksum;
      Written written{};
      std::string name;
      if (fields >> checksum >> written.size && std::getline(fields >> std::ws, name) &&
          std::sscanf(checksum.c_str(), "%" SCNx64, &written.checksum) == 1 && IsPlainName(name)) {
        files_[name] = written;
      }
    }
  }

  // Whether the file is the preview's own: listed, and as it was written.
  bool Owns(const std::string& name) const {
    const auto entry = files_.find(name);
    if (entry == files_.end()) return false;
    std::vector<uint8_t> bytes;
    std::string error;
    return ReadWholeFile(Utf8Of(folder_ / PathFromUtf8(name)), bytes, error) &&
           bytes.size() == entry->second.size && Checksum(bytes) == entry->second.checksum;
  }

  void Record(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(Utf8Of(folder_ / PathFromUtf8(name)), bytes, error)) throw SimError(error);
    files_[name] = {Checksum(bytes), bytes.size()};
  }

  // Removes the files of the preview's own that are not wanted any more.
  void RemoveAllBut(const std::vector<std::string>& wanted) {
    for (const auto& [name, written] : files_) {
      if (std::find(wanted.begin(), wanted.end(), name) != wanted.end() || !Owns(name)) continue;
      std::error_code error;
      fs::remove(folder_ / PathFromUtf8(name), error);
    }
  }

  // Writes the list, without the files that are gone; no list when none is left.
  void Save() {
    std::error_code error;
    std::erase_if(files_, [&](const auto& entry) {
      return !fs::exists(folder_ / PathFromUtf8(entry.first), error);
    });
    if (files_.empty()) {
      fs::remove(Path(), error);
      return;
    }
    std::string text = std::string(kLedgerHeading) + "\r\n";
    for (const auto& [name, written] : files_) {
      char fields[48];
      std::snprintf(fields, sizeof fields, "%016" PRIx64 " %" PRIu64 " ", written.checksum,
                    written.size);
      text += fields + name + "\r\n";
    }
    std::string saveError;
    if (!WriteFileAtomically(Utf8Of(Path()), BytesOf(text), saveError)) throw SimError(saveError);
  }

 private:
  fs::path Path() const { return folder_ / kPreviewLedger; }

  // The list names files in its own folder only: nothing it says can reach elsewhere.
  static bool IsPlainName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\:") == std::string::npos;
  }

  static std::string Trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
  }

  fs::path folder_;
  std::map<std::string, Written> files_;
};

}  // namespace

#if defined(_WIN32)
// The program is DPI-aware by its manifest, so Windows reports pixels, not scaled sizes.
std::optional<ScreenSize> MainDisplaySize() {
  const ScreenSize size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (!IsScreenSide(size.width) || !IsScreenSide(size.height)) return std::nullopt;
  return size;
}
#else
std::optional<ScreenSize> MainDisplaySize() { return std::nullopt; }
#endif

// The snapshots are named after the size first, so that a folder sorted by name shows each size
// together.
Scenario PreviewTimeline(const ScreenSize& size) {
  return ParseScenario(PreviewScenarioText(size));
}

std::vector<ScreenSize> PreviewSizes(const std::optional<ScreenSize>& playerScreen) {
  std::vector<ScreenSize> sizes;
  if (playerScreen) sizes.push_back(*playerScreen);
  for (const ScreenSize& size : kCommonSizes) {
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  return sizes;
}

PreviewRun RunPreview(const PreviewRequest& request) {
  const PreviewFolder chosen = ChoosePreviewFolder(
      request.besideFolder.empty() ? request.game.gameDir : request.besideFolder);
  const fs::path& folder = chosen.path;
  std::vector<std::pair<ScreenSize, Scenario>> runs;
  std::vector<std::string> names;
  for (const ScreenSize& size : PreviewSizes(request.screen ? request.screen : MainDisplaySize())) {
    runs.emplace_back(size, PreviewTimeline(size));
    for (const ScenarioStep& step : runs.back().second.steps) {
      if (!step.snapshot.empty()) names.push_back(step.snapshot);
    }
  }

  // Nothing is written while a file the preview does not own stands in the way.
  Ledger ledger(folder);
  ledger.Read();
  std::vector<std::string> inTheWay;
  for (const std::string& name : names) {
    std::error_code error;
    if (fs::exists(folder / PathFromUtf8(name), error) && !ledger.Owns(name)) {
      inTheWay.push_back(name);
    }
  }
  if (!inTheWay.empty()) {
    throw SimError(Utf8Of(folder / PathFromUtf8(inTheWay.front())) +
                   ": not written by the preview, or changed since; the preview writes over "
                   "no such file: move it away" +
                   (inTheWay.size() > 1
                        ? " (and " + std::to_string(inTheWay.size() - 1) + " more in the folder)"
                        : ""));
  }

  ScenarioRequest run;
  run.game = request.game;
  run.outputs.outDir = folder;
  std::vector<fs::path> written;
  for (const auto& [size, scenario] : runs) {
    std::vector<fs::path> snapshots;
    try {
      snapshots = RunScenario(run, scenario);
    } catch (...) {
      // A failed run removes what it wrote; the list follows, if it can.
      try {
        ledger.Save();
      } catch (const SimError&) {
      }
      throw;
    }
    for (const fs::path& snapshot : snapshots) ledger.Record(Utf8Of(snapshot.filename()));
    ledger.Save();
    written.insert(written.end(), snapshots.begin(), snapshots.end());
  }
  ledger.RemoveAllBut(names);
  ledger.Save();
  return {folder, chosen.inPictures, written};
}
