/*
 * Stages a run's trace and snapshots under temporary names beside their destinations, and moves
 * them into place only in Commit. The calls go in order: Prepare before the module runs, then
 * TraceStream and SaveSnapshot while it runs, then Commit; the destructor undoes everything when
 * Commit did not finish. snapshots_ and pending_ run in parallel: entry i pairs a destination with
 * its staged file, and a cleared staged path marks one already moved into place.
 */
#include "sim/play/run_outputs.h"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "sim/base/private_temp.h"
#include "sim/base/utf8_path.h"
#include "sim/play/png_files.h"
#include "sim/play/sim_error.h"

namespace fs = std::filesystem;

RunOutputs::RunOutputs(std::optional<fs::path> traceFile, bool traceToStandardOutput,
                       fs::path outDir, bool takesSnapshots)
    : traceFile_(std::move(traceFile)),
      traceToStandardOutput_(traceToStandardOutput),
      outDir_(std::move(outDir)),
      takesSnapshots_(takesSnapshots) {}

// Also runs when Commit threw halfway: by then the moved files have cleared staged paths, so only
// those not yet in place are removed.
RunOutputs::~RunOutputs() {
  if (!committed_) RemoveAll();
}

void RunOutputs::Prepare() {
  if (takesSnapshots_) {
    const std::string folder = Utf8Of(outDir_);
    std::error_code error;
    // A missing folder is created; an existing file of that name is refused rather than replaced.
    if (!fs::is_directory(outDir_, error)) {
      if (fs::exists(outDir_, error)) {
        throw SimError(folder + ": the output folder is a file, not a folder");
      }
      fs::create_directories(outDir_, error);
      if (error) throw SimError(folder + ": cannot create the output folder: " + error.message());
      // Remembered so that a failed run can remove the folder it made.
      createdOutDir_ = true;
    }
    // Permissions alone do not tell (read-only mounts, access lists): try writing a file.
    if (const std::error_code refused = CanCreateFilesIn(outDir_)) {
      throw SimError(folder + ": cannot write files in the output folder: " + refused.message());
    }
  }
  if (traceFile_) {
    // Made new under a name nobody can foresee, then opened: never a file or link put there.
    traceTemporary_ = TemporaryPathBeside(*traceFile_);
    const bool made = !WriteNewFile(traceTemporary_, {});
    if (made) trace_.open(traceTemporary_, std::ios::binary | std::ios::trunc);
    // Making or opening failed: the temporary file is removed only when this run made it, and the
    // message tells whether the trace's folder is missing.
    if (!trace_.is_open()) {
      std::error_code ignored;
      if (made) fs::remove(traceTemporary_, ignored);
      traceTemporary_.clear();
      std::error_code error;
      const bool folderExists = fs::is_directory(traceFile_->parent_path(), error);
      throw SimError(Utf8Of(*traceFile_) + (folderExists
                                                ? ": cannot write the trace file"
                                                : ": cannot write the trace file, its folder "
                                                  "does not exist"));
    }
  }
}

std::ostream* RunOutputs::TraceStream() {
  // Standard output takes precedence over a trace file.
  if (traceToStandardOutput_) return &std::cout;
  if (trace_.is_open()) return &trace_;
  return nullptr;
}

void RunOutputs::SaveSnapshot(const std::string& name, const Image& frame) {
  const fs::path file = outDir_ / PathFromUtf8(name);
  // Written beside its place and moved there only by Commit: a run that fails leaves a snapshot
  // of an earlier run, of the same name, as it was.
  std::error_code folderError;
  // Refused before anything is written, as the rename in Commit could not replace a folder.
  if (fs::is_directory(file, folderError)) {
    throw SimError(Utf8Of(file) + ": cannot save the snapshot, a folder of that name is there");
  }
  const fs::path pending = TemporaryPathBeside(file);
  std::string error;
  if (!WriteSnapshot(Utf8Of(pending), frame, error)) throw SimError(error);
  // A name saved twice keeps one destination: the newer staged file takes the earlier one's place,
  // which is removed, so Commit moves only the last frame of that name.
  const auto known = std::find(snapshots_.begin(), snapshots_.end(), file);
  if (known == snapshots_.end()) {
    snapshots_.push_back(file);
    pending_.push_back(pending);
    return;
  }
  fs::path& earlier = pending_[static_cast<size_t>(known - snapshots_.begin())];
  std::error_code ignored;
  fs::remove(earlier, ignored);
  earlier = pending;
}

void RunOutputs::Commit() {
  for (size_t i = 0; i < snapshots_.size(); ++i) {
    std::error_code error;
    // Moved in the order saved; when one fails, those before it stay in place and the destructor
    // removes the staged files that remain.
    fs::rename(pending_[i], snapshots_[i], error);
    if (error) {
      throw SimError(Utf8Of(snapshots_[i]) +
                     ": cannot move the snapshot into place: " + error.message());
    }
    // Cleared so that RemoveAll skips a file that is now in place.
    pending_[i].clear();
  }
  if (traceToStandardOutput_) std::cout.flush();
  if (trace_.is_open()) {
    trace_.close();
    // Closing flushes; a failed flush or earlier write leaves the stream failed, caught here
    // before the trace replaces an earlier one.
    if (!trace_) throw SimError(Utf8Of(*traceFile_) + ": cannot finish writing the trace file");
    std::error_code error;
    fs::rename(traceTemporary_, *traceFile_, error);
    if (error) {
      throw SimError(Utf8Of(*traceFile_) +
                     ": cannot move the trace into place: " + error.message());
    }
    traceTemporary_.clear();
  }
  committed_ = true;
}

void RunOutputs::RemoveAll() {
  std::error_code error;
  if (trace_.is_open()) trace_.close();
  // An emptied path means the trace was never staged or is already in place.
  if (!traceTemporary_.empty()) fs::remove(traceTemporary_, error);
  for (const fs::path& pending : pending_) {
    if (!pending.empty()) fs::remove(pending, error);
  }
  pending_.clear();
  snapshots_.clear();
  // Removes the folder only while empty: files the player put there since are kept.
  if (createdOutDir_) fs::remove(outDir_, error);
}
