// velomark-sim: plays a scenario against the module in the simulated host and game, writing the
// trace and the snapshots, checks a settings file, previews a layout or serves the layout editor.
// The command line only: it parses the options (options.h) and hands each mode its own request
// (sim/play/, sim/editor/). See UsageText for the options and scenario.h for the scenario.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sim/cli/options.h"
#include "sim/editor/run_editor.h"
#include "sim/play/png_files.h"
#include "sim/play/preview.h"
#include "sim/play/scenario.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/settings_check.h"
#include "sim/play/sim_error.h"
#include "sim/utf8_path.h"
#include "velomark_version.h"  // made by the build (cmake/version.cmake)

#if !defined(VELOMARK_DEFAULT_MODULE) || !defined(VELOMARK_DEFAULT_GAME_DIR) || \
    !defined(VELOMARK_DEFAULT_SCENARIO)
#  error "the build names the default module, game folder and scenario"
#endif

namespace {

constexpr int kSuccess = 0;
constexpr int kSettingsProblems = 1;
constexpr int kBadInput = 2;

int CheckSettings(const Options& options) {
  const SettingsCheck check =
      CheckGameSettings(options.game.gameDir, options.game.module, DecodeTextureQuietly);
  for (const CheckProblem& problem : check.problems) std::cout << problem.text << '
';
  if (check.problems.empty()) {
    std::cout << "settings OK\n";
    return kSuccess;
  }
  std::cout << check.errors << (check.errors == 1 ? " error, " : " errors, ") << check.warnings
            << (check.warnings == 1 ? " warning" : " warnings") << '\n';
  return kSettingsProblems;
}

// Where the outputs went, on standard output unless the trace itself goes there.
void Report(std::ostream& out, const Options& options,
            const std::vector<std::filesystem::path>& snapshots) {
  if (snapshots.empty()) {
    out << "velomark-sim: the scenario took no snapshots\n";
  } else {
    out << "velomark-sim: " << snapshots.size()
        << (snapshots.size() == 1 ? " snapshot" : " snapshots") << " in "
        << Utf8Of(options.outputs.outDir) << ":";
    for (const std::filesystem::path& snapshot : snapshots) {
      out << ' ' << Utf8Of(snapshot.filename());
    }
    out << '\n';
  }
  if (const auto& traceFile = options.outputs.traceFile) {
    out << "velomark-sim: trace in " << Utf8Of(*traceFile) << '\n';
  }
}

int Run(const std::vector<std::string>& arguments) {
  const OptionDefaults defaults{VELOMARK_DEFAULT_GAME_DIR, VELOMARK_DEFAULT_SCENARIO,
                                VELOMARK_DEFAULT_MODULE};
  try {
    const Options options = ParseOptions(arguments, defaults);
    if (options.help) {
      std::cout << UsageText(defaults);
      return kSuccess;
    }
    if (options.version) {
      std::cout << "velomark-sim " << VELOMARK_PRODUCT_VERSION << '\n';
      return kSuccess;
    }
    if (options.check) return CheckSettings(options);
    if (options.edit) {
      return RunEditor({options.game, options.serving});
    }
    if (options.preview) {
      const PreviewRun run = RunPreview({options.game, options.screen});
      if (run.inPictures) {
        std::cout << "velomark-sim: this program may not write the game folder "
                  << Utf8Of(options.game.gameDir)
                  << ", so the preview goes to your pictures folder\n";
      }
      std::cout << "velomark-sim: " << run.snapshots.size() << " snapshots of the layout in "
                << Utf8Of(run.folder) << '\n';
      return kSuccess;
    }
    const Scenario scenario = LoadScenarioFile(options.scenario);
    const std::vector<std::filesystem::path> snapshots =
        RunScenario({options.game, options.outputs}, scenario);
    Report(options.outputs.traceToStandardOutput ? std::cerr : std::cout, options, snapshots);
    return kSuccess;
  } catch (const SimError& error) {
    std::cerr << "velomark-sim: " << error.what() << '\n';
  } catch (const std::exception& error) {
    // Out of memory for a snapshot, or a file system failure not foreseen above.
    std::cerr << "velomark-sim: " << error.what() << '\n';
  }
  return kBadInput;
}

}  // namespace

#if defined(_WIN32)
// On Windows the program is velomark-sim-program.dll, started by velomark-sim.exe
// (program_start_windows.cpp), whose image holds the game's fixed addresses. Windows hands a
// program its arguments in UTF-16; main's would come through the system's code page, which lacks
// most of the world's letters.
extern "C" __declspec(dllexport) int VelomarkSimMain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  try {
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf8Of(std::filesystem::path(argv[i])));
  } catch (const std::exception&) {
    std::cerr << "velomark-sim: an argument is not valid Unicode text\n";
    return kBadInput;
  }
  return Run(arguments);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
