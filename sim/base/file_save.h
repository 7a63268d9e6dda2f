// Saving a file the player keeps, the way the player set it up: its mode and owner kept (where
// the process may), a read-only file left alone, a symbolic link kept and the file it names
// written instead, and the new content on the disk before it replaces the old. The content is
// written under a temporary name beside the file and renamed over it, so the file holds either
// its old or its complete new content.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class FileSaveOutcome {
  kSaved,
  kReadOnly,  // the file is marked read-only: nothing written
  kNoRights,  // this program may not write there (the folder, the file, a read-only disk)
  kFailed,    // anything else: a full disk, a failed rename
};

// What a player can do when this program may not write the game folder (kNoRights): the words
// of the editor's save and of a pack's install.
inline constexpr const char* kNoRightsAdvice =
    "This program may not write the game folder: run it as administrator, or move the game out "
    "of Program Files";
// And when the file is marked read-only (kReadOnly).
inline constexpr const char* kReadOnlyAdvice =
    "To write it, clear its read-only mark (in its Properties, or chmod u+w)";

struct FileSave {
  FileSaveOutcome outcome = FileSaveOutcome::kSaved;
  std::string error;  // for the player, the file named, when not saved
};

// Whether SaveKeepingAttributes may write path, found without writing anything: a read-only
// file, or a file or folder this program may not write, is refused as it would refuse it.
FileSave SavableAsIs(const std::filesystem::path& path);

// Writes bytes as path (a link is followed to its file). A new file takes the mode and owner of
// modelFile when that exists (a backup those of the file it backs up), an existing one keeps its
// own. The data is flushed to the disk before the rename, and the folder after it.
FileSave SaveKeepingAttributes(const std::filesystem::path& path, std::string_view bytes,
                               const std::filesystem::path& modelFile = {});

// Where a settings file's previous content is kept: path + ".bak".
std::filesystem::path PreviousFileOf(const std::filesystem::path& path);

// Saves a player's settings file: checked first as SavableAsIs does, then the previous content,
// when there is one, kept as PreviousFileOf(path) with the file's attributes, then the new
// content saved as SaveKeepingAttributes does. Nothing is written when the file may not be.
FileSave SaveKeepingPrevious(const std::filesystem::path& path, std::string_view bytes,
                             const std::optional<std::string_view>& previous);
