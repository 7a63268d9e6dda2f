// Where the preview writes its pictures: the folder "Velomark preview" in the game folder, or,
// when this program may not write there (an old game installed under Program Files, which a
// program run as the player may not change), a folder of the player's own:
// <pictures>/Velomark preview/<the game folder's name>, where <pictures> is the user's pictures
// folder (Windows' My Pictures; elsewhere XDG_PICTURES_DIR, the one named in
// ~/.config/user-dirs.dirs, or ~/Pictures).
#pragma once

#include <filesystem>

struct PreviewFolder {
  std::filesystem::path path;
  bool inPictures = false;  // the game folder was not writable
};

// Throws SimError when neither can be written.
PreviewFolder ChoosePreviewFolder(const std::filesystem::path& gameDir);
