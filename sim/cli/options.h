// The command line of velomark-sim.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/cli/install_words.h"
#include "sim/editor/run_editor.h"
#include "sim/pack/pack_export.h"
#include "sim/pack/pack_install.h"
#include "sim/pack/screen_fit.h"
#include "sim/play/game_target.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/screen_size.h"

// How the run came to its game folder. A run that writes (an install, an undo, an update, an
// export, the editor) takes only a folder named or found, never the bundled HUD, which the next
// build of the tool ships (natively the checkout's assets/).
enum class GameFolderFrom {
  kNamed,    // --game-dir
  kFound,    // the current folder, which holds SAMPFUNCS/Velomark/
  kBundled,  // none named or found: the bundled defaults' folder, for a run that only reads
  kNoGame,   // none named or found, and no bundled folder: the current folder, holding no game
};

// The run the command line asks for: the switch that selects it, or playing a scenario.
enum class SimRun {
  kPlay,     // play a scenario (--scenario)
  kPreview,  // the built-in preview at the player's screen size and the common ones (--preview)
  kCheck,    // check the game folder's settings file (--check)
  kEdit,     // serve the layout editor for the game folder (--edit)
  kInstall,  // install a HUD pack (--install-pack)
  kBundled,  // install the bundled HUD, sim/pack/bundled_hud.h (--install-bundled)
  kUndo,     // undo the last install (--undo-install)
  kExport,   // export the game folder's HUD as a pack (--export-pack)
  kUpdate,   // update the game folder to a release, keeping what the player set
             // (--install-release)
  kFit,      // fit the installed HUD to a screen (--fit-screen)
  kHelp,
  kVersion,
};

// Whether the run writes into the game folder (and so takes only one named or found).
bool WritesGameFolder(SimRun run);

// Each run's part of the command line is its request's own struct, filled here and handed on as
// it is.
struct Options {
  SimRun run = SimRun::kPlay;
  std::optional<ScreenSize> screen;  // --preview's, --check's and --export-pack's
  EditorServing serving;
  // --check, --preview and --edit of a HUD pack over the game folder's own HUD, which stays as
  // it is; empty for the game folder's.
  std::filesystem::path triedPack;
  PackChoice install;  // --install-pack's, its part also --install-bundled's
  PackSharing sharing;
  ScreenFitRequest fit;           // --fit-screen's
  std::filesystem::path release;  // --install-release's, absolute
  GameTarget game;
  GameFolderFrom gameFolderFrom = GameFolderFrom::kNamed;
  StartedFrom startedFrom = StartedFrom::kShell;  // --from-tools: what the words name
  std::filesystem::path scenario;                 // absolute
  ScenarioOutputs outputs;
};

// The bundled defaults, fixed when the tool is built. The game folder is the one a run that only
// reads takes when none is named and the current folder holds no game; empty, the current one;
// an empty scenario is none (one must be given, unless checking or previewing); an empty module
// is the game folder's own, SAMPFUNCS\Velomark.sf, the one the game loads.
struct OptionDefaults {
  std::filesystem::path gameDir;
  std::filesystem::path scenario;
  std::filesystem::path module;
};

// Parses the arguments after the program name; an option given twice takes its last value, so
// wrapper scripts can pass defaults that the player's arguments override. Throws SimError on an
// unknown option, a missing, empty or malformed value, an option that --check, --preview or
// --edit does not take, a scenario to play that neither the command line nor the defaults
// give, or a run that writes with no game folder named and none in the current folder.
Options ParseOptions(const std::vector<std::string>& arguments, const OptionDefaults& defaults);

std::string UsageText(const OptionDefaults& defaults);
