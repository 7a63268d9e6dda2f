// Plays a scenario: the game folder becomes the current folder, the module is loaded there and
// started as a host starts a plug-in, and the steps drive it while its effects are traced and
// its frames recorded.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/host/host.h"
#include "sim/play/game_target.h"
#include "sim/play/scenario.h"

// What a scenario run writes. Every path is absolute.
struct ScenarioOutputs {
  std::filesystem::path outDir;  // the snapshots' folder
  // No trace at all when traceToStandardOutput is false and traceFile is empty.
  bool traceToStandardOutput = false;
  std::optional<std::filesystem::path> traceFile;
  // Also a line "Query <name>" in the trace for each query of the module (screen size, health,
  // the tick, ...), in order among the effects.
  bool traceQueries = false;
};

struct ScenarioRequest {
  GameTarget game;
  ScenarioOutputs outputs;
};

// The snapshots written, in order. Throws SimError, leaving no output behind, when the game
// folder, the module or an output is not usable.
std::vector<std::filesystem::path> RunScenario(const ScenarioRequest& request,
                                               const Scenario& scenario);

// Throws SimError, saying how to install it, unless the plug-in file is there. Said before
// anything is written: on Windows the default plug-in is the game folder's own, which a player
// may not have installed yet.
void CheckModuleFile(const std::filesystem::path& module);

// Loads the module from the current folder with the scenario's starting state and plays its
// steps, calling afterStep after each; the host reports to observer and decodes textures with
// decoder. The host is reset before and after. Throws SimError when the module cannot be loaded.
void PlayScenario(const std::filesystem::path& modulePath, const Scenario& scenario,
                  HostObserver& observer, host::TextureDecoder decoder,
                  const std::function<void(const ScenarioStep&)>& afterStep);
