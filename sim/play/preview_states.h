// The game states the preview shows, in one timeline from the module's load: the snapshots of
// velomark-sim --preview and the layout editor's one-click game states come from this one list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The timeline's game before its first step, and its steps, as scenario JSON.
extern const std::string_view kPreviewGame;
extern const std::string_view kPreviewSteps;

// A snapshot's game state: every change of the timeline up to it applied to kPreviewGame.
struct PreviewState {
  std::string name;     // the snapshot's name without ".png": "03 crosshair pistol"
  std::string game;     // a scenario's "game" object, as JSON
  int64_t moneyChange;  // the change the money counter shows then, 0 for none
};

std::vector<PreviewState> PreviewStates();
