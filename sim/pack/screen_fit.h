// The installed HUD fitted to one screen: the plug-in stretches its canvas over the whole screen,
// so on a screen of other proportions than the canvas every letter, star and crosshair is drawn
// out of the shape of its picture. The fit changes the widths of the pictures' boxes until each
// is drawn in its picture's proportions there (within kFitTolerance, whole pixels allowing), and
// moves each widget so that it keeps its place: one nearest the screen's left edge keeps its left
// edge, one nearest the right edge its right edge, one nearest the middle its middle (the
// crosshair always its middle: it marks where the game aims), within a pixel at that screen.
// Heights stay as they are, so nothing moves up or down.
//
// Everything is measured from what the plug-in draws (sim/play/picture_proportions.h), played in
// a private copy of the HUD: no rule of the widgets is worked out here. It is installed as any
// install is, the HUD as it was kept first (--undo-install puts it back), and only the values of
// the keys that change are rewritten: every other byte of the settings file stays.
//
// The editor's "Keep proportions on my screen" calls FitToScreen for what would change and
// InstallScreenFit to do it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sim/pack/settings_update.h"
#include "sim/play/game_target.h"
#include "sim/play/screen_size.h"

// How far from its picture's proportions a fitted picture may be drawn.
inline constexpr double kFitTolerance = 0.02;

struct ScreenFitRequest {
  ScreenSize screen;
  // On a screen wider than 16:9, the HUD within the centred 16:9 area, as on a 16:9 screen (the
  // crosshair, marking where the game aims, stays where it is). No change on other screens.
  bool centre16x9 = false;
};

struct ScreenFit {
  std::string settings;               // the settings file with the values changed
  std::vector<ChangedValue> changed;  // in the order of the widgets; empty when already fitted
  std::vector<std::string> notes;     // what the fit could not do, in words
};

// Works the fit out with the game target's plug-in; the game folder is not touched. Throws
// SimError when the game folder holds no settings file or the plug-in cannot be loaded, or would
// not start with the settings.
ScreenFit FitToScreen(const GameTarget& game, const ScreenFitRequest& request);

struct ScreenFitInstall {
  ScreenFit fit;
  std::filesystem::path backup;  // the HUD as it was; empty when nothing changed
};

// FitToScreen, then its settings installed: the backup first, only the settings file written.
// Throws SimError as FitToScreen does, or as an install (sim/pack/pack_install.h) when the settings
// file may not be written.
ScreenFitInstall InstallScreenFit(const GameTarget& game, const ScreenFitRequest& request);
