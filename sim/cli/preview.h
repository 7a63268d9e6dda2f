// velomark-sim --preview: snapshots of a player's own layout, drawn by the plug-in they installed,
// in every state worth seeing, at their screen size and at the common ones, written into the
// folder "Velomark preview" in the game folder (beside its SAMPFUNCS folder).
//
// The folder may hold the player's own files, and files of an earlier preview the player has
// since edited. The preview keeps a list of the files it wrote, with their sizes and checksums
// (kPreviewLedger); a file is its own only while listed and unchanged. It writes over, and removes
// when no longer wanted, only such files; any other file in the way of a snapshot stops the
// preview before anything is written.
#pragma once

#include <filesystem>
#include <vector>

#include "sim/cli/options.h"
#include "sim/cli/scenario.h"

inline constexpr const char* kPreviewFolder = "Velomark preview";
inline constexpr const char* kPreviewLedger = "velomark-preview-files.txt";

// The sizes previewed: the player's screen first, when known, then the common ones.
std::vector<ScreenSize> PreviewSizes(const std::optional<ScreenSize>& playerScreen);

// The preview's game at one size, in one timeline from the plug-in's load; its last step shows
// everything at once (money changing, aiming, wanted stars, armour, under water).
Scenario PreviewTimeline(const ScreenSize& size);

// Plays the preview; the snapshots written, in order. Throws SimError naming the file or folder
// in the way, or from the runs (sim/cli/scenario_runner.h).
std::vector<std::filesystem::path> RunPreview(const Options& options);
