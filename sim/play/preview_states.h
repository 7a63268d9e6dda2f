// The game states the preview shows, in one timeline from the module's load: the snapshots of
// velomark-sim --preview and the layout editor's one-click game states come from this one list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/play/screen_size.h"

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

// The preview's scenario at one size, as JSON text: kPreviewGame on that screen through the
// steps (a scenario's steps array, as JSON), each snapshot's name led by the size
// ("1920x1080 03 crosshair pistol.png"). Built as JSON, not spliced into its text, so a name
// stays itself whatever it holds and however the steps are laid out.
std::string PreviewScenarioText(const ScreenSize& size, std::string_view steps = kPreviewSteps);
