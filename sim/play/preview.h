// velomark-sim --preview: snapshots of a player's own layout, drawn by the plug-in they installed,
// in every state worth seeing, at their screen size and at the common ones, written into the
// folder "Velomark preview" in the game folder (beside its SAMPFUNCS folder), or into the
// player's pictures folder when the game folder is not theirs to write (preview_folder.h).
//
// The folder may hold the player's own files, and files of an earlier preview the player has
// since edited. The preview keeps a list of the files it wrote, with their sizes and checksums
// (kPreviewLedger); a file is its own only while listed and unchanged. It writes over, and removes
// when no longer wanted, only such files; any other file in the way of a snapshot stops the
// preview before anything is written.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "sim/play/game_target.h"
#include "sim/play/scenario.h"
#include "sim/play/screen_size.h"

inline constexpr const char* kPreviewFolder = "Velomark preview";
inline constexpr const char* kPreviewLedger = "velomark-preview-files.txt";

// The screens every preview is drawn at besides the player's own, in this order.
inline constexpr ScreenSize kCommonSizes[] = {{1920, 1080}, {1366, 768}, {1280, 720}, {800, 600}};

// The main display's size in pixels, on Windows; none elsewhere, or when Windows reports none.
std::optional<ScreenSize> MainDisplaySize();

// The sizes previewed: the player's screen first, when known, then the common ones.
std::vector<ScreenSize> PreviewSizes(const std::optional<ScreenSize>& playerScreen);

struct PreviewRequest {
  GameTarget game;
  std::optional<ScreenSize> screen;  // the player's screen; none: the main display's, if known
  // The folder the preview's own folder goes into; empty: the game folder (preview_folder.h).
  std::filesystem::path besideFolder;
};

// The preview's game at one size, in one timeline from the plug-in's load; its last step shows
// everything at once (money changing, aiming, wanted stars, armour, under water).
Scenario PreviewTimeline(const ScreenSize& size);

struct PreviewRun {
  std::filesystem::path folder;  // where it wrote (sim/play/preview_folder.h)
  bool inPictures = false;       // the player's pictures folder, as the game folder is not writable
  std::vector<std::filesystem::path> snapshots;  // in order
};

// Plays the preview. Throws SimError naming the file or folder in the way, or from the runs
// (sim/play/scenario_runner.h).
PreviewRun RunPreview(const PreviewRequest& request);
