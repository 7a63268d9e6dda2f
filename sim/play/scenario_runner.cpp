/*
 * Runs a scenario against the plug-in module. RunScenario checks the game folder and module file,
 * prepares the outputs, enters the game folder and picks an observer: the snapshot renderer alone,
 * or a pair of trace writer and renderer when a trace stream exists. PlayScenario resets the host,
 * applies the initial state and tick, loads the module, then replays each step's tick, changes and
 * main-loop and present calls. After each step a callback saves a snapshot from the renderer when
 * the step names one.
 */
#include "sim/play/scenario_runner.h"

#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "sim/base/utf8_path.h"
#include "sim/host/host.h"
#include "sim/host/module_loader.h"
#include "sim/play/observer_pair.h"
#include "sim/play/png_files.h"
#include "sim/play/run_outputs.h"
#include "sim/play/sim_error.h"
#include "sim/play/snapshot_renderer.h"
#include "sim/play/trace_writer.h"

namespace {

namespace fs = std::filesystem;

// The reason code handed to CallDllMain when loading did not already attach the module.
constexpr uint32_t kProcessAttach = 1;

// The error_code overloads keep filesystem failures from throwing, so a path that cannot be
// queried is reported as "no such game folder".
void CheckGameFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  throw SimError(Utf8Of(folder) + (fs::exists(folder, error)
                                       ? ": the game folder is a file, not a folder"
                                       : ": no such game folder"));
}

// Resets the host as the run starts and again however it ends, so that the host never keeps a
// pointer to the run's observers or to the module's callbacks once they are gone.
struct HostSession {
  HostSession() { host::Reset(); }
  ~HostSession() { host::Reset(); }
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;
};

}  // namespace

void CheckModuleFile(const fs::path& module) {
  std::error_code error;
  if (fs::is_regular_file(module, error)) return;
  throw SimError(Utf8Of(module) +
                 ": no plug-in file there (unzip Velomark.zip into the game folder, or name the "
                 "plug-in with --module)");
}

void PlayScenario(const fs::path& modulePath, const Scenario& scenario, HostObserver& observer,
                  host::TextureDecoder decoder,
                  const std::function<void(const ScenarioStep&)>& afterStep) {
  // Declared first so that its destructor resets the host on every exit, including a failed load
  // or a throwing step.
  HostSession session;
  host::SetObserver(&observer);
  host::SetTextureDecoder(decoder);
  Apply(scenario.initial, host::State());
  // Static initialisation stamps the money-change tick, so the clock is set before the load.
  host::SetTick(scenario.tickStart);

  std::string loadError;
  const std::unique_ptr<LoadedModule> module = LoadedModule::Load(modulePath, loadError);
  if (!module) throw SimError(loadError);
  // Attaches only when the load did not, so the attach runs once.
  if (!module->AttachedByLoad()) module->CallDllMain(kProcessAttach);

  for (const ScenarioStep& step : scenario.steps) {
    // For example, a tickStart of 4294967000 plus an at of 500 gives a tick of 204.
    host::SetTick(scenario.tickStart + step.at);  // unsigned: wraps modulo 2^32
    Apply(step.set, host::State());
    for (int32_t call = 0; call < step.mainLoopCalls; ++call) host::RunMainLoop();
    for (int32_t call = 0; call < step.presentCalls; ++call) host::RunPresent();
    afterStep(step);
  }
}

std::vector<fs::path> RunScenario(const ScenarioRequest& request, const Scenario& scenario) {
  const GameTarget& game = request.game;
  const ScenarioOutputs& wanted = request.outputs;
  CheckGameFolder(game.gameDir);
  CheckModuleFile(game.module);
  RunOutputs outputs(wanted.traceFile, wanted.traceToStandardOutput, wanted.outDir,
                     scenario.TakesSnapshots());
  outputs.Prepare();

  // The module reads SAMPFUNCS\Velomark\Velomark.ini and its textures from the current folder.
  std::error_code error;
  fs::current_path(game.gameDir, error);
  if (error) {
    throw SimError(Utf8Of(game.gameDir) + ": cannot enter the game folder: " + error.message());
  }

  // The renderer always observes; the trace writer joins it only when the outputs give a trace
  // stream. Both optionals live in this scope, so they outlive PlayScenario's use of the observer.
  SnapshotRenderer renderer;
  std::optional<TraceWriter> traceWriter;
  std::optional<ObserverPair> traceAndRenderer;
  HostObserver* observer = &renderer;
  if (std::ostream* trace = outputs.TraceStream()) {
    traceWriter.emplace(*trace, wanted.traceQueries);
    traceAndRenderer.emplace(*traceWriter, renderer);
    observer = &*traceAndRenderer;
  }

  PlayScenario(game.module, scenario, *observer, DecodeTexture, [&](const ScenarioStep& step) {
    if (!step.snapshot.empty()) {
      outputs.SaveSnapshot(step.snapshot, renderer.Render());
    }
  });

  // Reached only when every step finished without throwing.
  outputs.Commit();
  return outputs.Snapshots();
}
