// velomark-sim: plays a scenario against the module in the simulated host and game, writing the
// trace and the snapshots, checks a settings file, previews a layout or serves the layout editor.
// The command line only: it parses the options (options.h) and hands each mode its own request
// (sim/play/, sim/editor/). See UsageText for the options and scenario.h for the scenario.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/cli/install_words.h"
#include "sim/cli/options.h"
#include "sim/editor/run_editor.h"
#include "sim/pack/bundled_hud.h"
#include "sim/pack/pack_export.h"
#include "sim/pack/pack_install.h"
#include "sim/pack/pack_screen.h"
#include "sim/pack/pack_trial.h"
#include "sim/pack/release_install.h"
#include "sim/pack/screen_fit.h"
#include "sim/play/png_files.h"
#include "sim/play/preview.h"
#include "sim/play/scenario.h"
#include "sim/play/scenario_runner.h"
#include "sim/play/settings_check.h"
#include "sim/play/sim_error.h"
#include "velomark_version.h"  // made by the build (cmake/version.cmake)

#if !defined(VELOMARK_DEFAULT_MODULE) || !defined(VELOMARK_DEFAULT_GAME_DIR) || \
    !defined(VELOMARK_DEFAULT_SCENARIO)
#  error "the build names the default module, game folder and scenario"
#endif

namespace {

constexpr int kSuccess = 0;
constexpr int kSettingsProblems = 1;
constexpr int kBadInput = 2;

// The first line of a run that only reads: which game folder it read, so that a player who ran
// it in the wrong folder sees so before its findings.
void SayGameFolder(std::ostream& out, const Options& options) {
  std::filesystem::path folder = options.game.gameDir;
  if (folder.filename().empty() && folder.has_relative_path()) folder = folder.parent_path();
  out << "velomark-sim: ";
  switch (options.gameFolderFrom) {
    case GameFolderFrom::kNamed:
    case GameFolderFrom::kFound: out << "the game folder " << Utf8Of(folder); break;
    case GameFolderFrom::kBundled:
      out << "the bundled HUD in " << Utf8Of(folder)
          << " (no --game-dir, and the current folder holds no game)";
      break;
    case GameFolderFrom::kNoGame:
      out << "the current folder " << Utf8Of(folder)
          << ", which holds no game (name yours with --game-dir)";
      break;
  }
  // Before any line of standard error, where both go to one file.
  out << std::endl;
}

int CheckSettings(const Options& options) {
  const SettingsCheck check =
      CheckGameSettings(options.game.gameDir, options.game.module, DecodeTextureQuietly,
                        options.screen ? options.screen : MainDisplaySize());
  for (const CheckProblem& problem : check.problems) std::cout << problem.text << '\n';
  if (check.problems.empty()) {
    std::cout << "settings OK\n";
    return kSuccess;
  }
  std::cout << check.errors << (check.errors == 1 ? " error, " : " errors, ") << check.warnings
            << (check.warnings == 1 ? " warning" : " warnings") << '\n';
  return kSettingsProblems;
}

// The entries of a pack or a release that were not installed, on a line of their own.
void SayLeftOut(const std::vector<std::string>& names, std::string_view why) {
  if (!names.empty()) std::cout << LeftOutLine(names, why) << '\n';
}

constexpr std::string_view kNotOfAHud = "not part of a HUD";

// The player's screen: --screen, else the main display's when known.
std::optional<ScreenSize> PlayerScreen(const Options& options) {
  return options.screen ? options.screen : MainDisplaySize();
}

// A pack made at a screen of other proportions than the player's, told with the fit to run.
void SayOtherScreen(const PackReading& reading, const Options& options) {
  if (const auto words = OtherScreenWords(reading, PlayerScreen(options), options.game.gameDir)) {
    std::cout << *words << '\n';
  }
}

// --check --pack: the pack's refusals, or its HUD over the game folder's checked as --check
// checks a game folder.
int CheckPack(const Options& options) {
  const PackReading reading = ReadPackFile(options.triedPack);
  if (reading.Refused()) {
    std::cout << RefusalMessage(reading.refusals, "it would not be installed") << '\n';
    return kSettingsProblems;
  }
  SayLeftOut(reading.notInstalled, kNotOfAHud);
  SayOtherScreen(reading, options);
  const std::vector<ZipFileToWrite> chosen = ChosenFiles(reading, PackPart::kBoth);
  const StagedHud staged(options.game.gameDir, chosen);
  const PackTrial trial = TryStagedHud(staged, chosen, options.game.module);
  for (const std::string& line : trial.undecodable) std::cout << line << '\n';
  for (const CheckProblem& problem : trial.check.problems) std::cout << problem.text << '\n';
  if (trial.undecodable.empty() && trial.check.problems.empty()) {
    std::cout << "pack OK\n";
    return kSuccess;
  }
  const std::vector<LostWidget> lost = WidgetsLost(trial.check);
  if (!trial.Installable()) {
    std::cout << "the pack would not be installed\n";
  } else if (!lost.empty()) {
    std::cout << "the pack would leave you without part of your HUD:\n"
              << LostWidgetLines(lost, "  ") << "it would be installed only with --anyway\n";
  } else {
    std::cout << "the pack can be installed\n";
  }
  return kSettingsProblems;
}

// --preview --pack: the preview of the pack's HUD over the game folder's, played in a private
// folder and copied to "<pack> preview" beside the pack.
int PreviewPack(const Options& options) {
  const PackReading reading = ReadPackFile(options.triedPack);
  if (reading.Refused()) {
    throw SimError(RefusalMessage(reading.refusals, "nothing was previewed"));
  }
  SayOtherScreen(reading, options);
  const std::vector<ZipFileToWrite> chosen = ChosenFiles(reading, PackPart::kBoth);
  const StagedHud staged(options.game.gameDir, chosen);
  const PreviewRun run = RunPreview({{staged.GameDir(), options.game.module}, options.screen, {}});
  const std::filesystem::path folder =
      options.triedPack.parent_path() / PathFromUtf8(Utf8Of(options.triedPack.stem()) + " preview");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw SimError("cannot make " + Utf8Of(folder) + ": " + error.message());
  for (const std::filesystem::path& snapshot : run.snapshots) {
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadWholeFile(Utf8Of(snapshot), bytes, failure) ||
        !WriteFileAtomically(Utf8Of(folder / snapshot.filename()), bytes, failure)) {
      throw SimError(failure);
    }
  }
  std::cout << "velomark-sim: " << run.snapshots.size() << " snapshots of the pack in "
            << Utf8Of(folder) << '\n';
  return kSuccess;
}

// --install-pack, and --install-bundled (the pack named "the bundled HUD").
int InstallPackRun(const Options& options) {
  const bool bundled = options.run == SimRun::kBundled;
  const PackInstall install = bundled ? InstallBundledHud(options.game, options.install.part)
                                      : InstallPack(options.game, options.install);
  SayLeftOut(install.notInstalled, kNotOfAHud);
  const std::string what = bundled ? "the bundled HUD" : Utf8Of(options.install.pack.filename());
  std::cout << "velomark-sim: "
            << InstallLine(what, options.install.part, install, options.startedFrom) << '\n';
  if (install.warnings > 0) {
    std::cout << "velomark-sim: " << WarningsLine(install.warnings, options.startedFrom) << '\n';
  }
  return kSuccess;
}

// --fit-screen: what changed, and what could not be done.
int FitScreenRun(const Options& options) {
  const ScreenFitInstall install = InstallScreenFit(options.game, options.fit);
  const ScreenSize& screen = options.fit.screen;
  const std::string size = ScreenWords(screen);
  for (const ChangedValue& value : install.fit.changed) {
    std::cout << "changed: " << value.section << "." << value.key << " = " << value.value << '\n';
  }
  for (const std::string& note : install.fit.notes) std::cout << "not fitted: " << note << '\n';
  if (install.backup.empty()) {
    std::cout << "velomark-sim: the layout already draws every picture in its proportions on "
              << size << "; nothing was written\n";
  } else {
    std::cout << "velomark-sim: fitted the layout to " << size << "; the HUD as it was is kept in "
              << Utf8Of(install.backup) << UndoHint(options.startedFrom) << '\n';
  }
  return kSuccess;
}

int UndoInstallRun(const Options& options) {
  const PackUndo undo = UndoLastInstall(options.game.gameDir);
  std::cout << "velomark-sim: " << UndoLine(undo) << '\n';
  return kSuccess;
}

const char* OutcomeWords(ReleaseFileOutcome outcome) {
  switch (outcome) {
    case ReleaseFileOutcome::kReplaced: return "replaced";
    case ReleaseFileOutcome::kAdded: return "added";
    case ReleaseFileOutcome::kKept: return "kept (yours)";
    case ReleaseFileOutcome::kUnchanged: return "unchanged (already the new one)";
    case ReleaseFileOutcome::kKeysAdded: return "kept (yours), keys added";
  }
  return "";
}

int InstallReleaseRun(const Options& options) {
  const ReleaseInstall install = InstallRelease(options.game.gameDir, options.release);
  const std::string name = Utf8Of(options.release.filename());
  std::cout << (install.checksumChecked
                    ? "velomark-sim: " + name + " matches its line in SHA256SUMS\n"
                    : "velomark-sim: no SHA256SUMS beside " + name +
                          ": its checksum was not checked\n");
  for (const ReleaseFileDone& file : install.files) {
    std::cout << OutcomeWords(file.outcome) << ": " << file.name << '\n';
  }
  for (const AddedSetting& setting : install.addedSettings) {
    std::cout << "key added: [" << setting.section << "] " << setting.key << '\n';
  }
  SayLeftOut(install.notInstalled, "not part of the plug-in or its HUD");
  if (install.backup.empty()) {
    std::cout << "velomark-sim: the game folder already holds " << name
              << "; nothing was written\n";
  } else {
    std::cout << "velomark-sim: updated from " << name << "; the install as it was is kept in "
              << Utf8Of(install.backup) << UndoHint(options.startedFrom) << '\n';
  }
  return kSuccess;
}

int ExportPackRun(const Options& options) {
  const std::vector<std::string> names = ExportPack(
      options.game, options.sharing, std::string("velomark-sim ") + VELOMARK_PRODUCT_VERSION);
  std::cout << "velomark-sim: " << names.size() << " files in " << Utf8Of(options.sharing.pack)
            << '\n';
  return kSuccess;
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

// --preview: the layout's preview in the game folder. The bundled HUD is not the player's to
// write into: its preview goes to the current folder.
int PreviewLayout(const Options& options) {
  const bool bundled = options.gameFolderFrom == GameFolderFrom::kBundled;
  const PreviewRun run =
      RunPreview({options.game, options.screen, bundled ? std::filesystem::current_path() : ""});
  if (run.inPictures) {
    std::cout << "velomark-sim: this program may not write the game folder "
              << Utf8Of(options.game.gameDir) << ", so the preview goes to your pictures folder\n";
  }
  std::cout << "velomark-sim: " << run.snapshots.size() << " snapshots of the layout in "
            << Utf8Of(run.folder) << '\n';
  return kSuccess;
}

int PlayScenario(const Options& options) {
  const Scenario scenario = LoadScenarioFile(options.scenario);
  const std::vector<std::filesystem::path> snapshots =
      RunScenario({options.game, options.outputs}, scenario);
  Report(options.outputs.traceToStandardOutput ? std::cerr : std::cout, options, snapshots);
  return kSuccess;
}

int Run(const std::vector<std::string>& arguments) {
  const OptionDefaults defaults{VELOMARK_DEFAULT_GAME_DIR, VELOMARK_DEFAULT_SCENARIO,
                                VELOMARK_DEFAULT_MODULE};
  try {
    const Options options = ParseOptions(arguments, defaults);
    if (options.run != SimRun::kHelp && options.run != SimRun::kVersion &&
        !WritesGameFolder(options.run)) {
      SayGameFolder(options.outputs.traceToStandardOutput ? std::cerr : std::cout, options);
    }
    switch (options.run) {
      case SimRun::kHelp: std::cout << UsageText(defaults); return kSuccess;
      case SimRun::kVersion:
        std::cout << "velomark-sim " << VELOMARK_PRODUCT_VERSION << '\n';
        return kSuccess;
      case SimRun::kCheck:
        return options.triedPack.empty() ? CheckSettings(options) : CheckPack(options);
      case SimRun::kInstall:
      case SimRun::kBundled: return InstallPackRun(options);
      case SimRun::kUndo: return UndoInstallRun(options);
      case SimRun::kFit: return FitScreenRun(options);
      case SimRun::kExport: return ExportPackRun(options);
      case SimRun::kUpdate: return InstallReleaseRun(options);
      case SimRun::kEdit: return RunEditor({options.game, options.serving, options.triedPack});
      case SimRun::kPreview:
        return options.triedPack.empty() ? PreviewLayout(options) : PreviewPack(options);
      case SimRun::kPlay: return PlayScenario(options);
    }
    return kBadInput;
  } catch (const HudWouldBeLost& refusal) {
    std::cerr << "velomark-sim: " << refusal.what()
              << "; to install it all the same, add --anyway\n";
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
