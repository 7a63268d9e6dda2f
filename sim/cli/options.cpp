// The command line of velomark-sim, driven by one table of options (kOptions): parsing, which
// run takes which option, and the usage text all read it, so an option is one line there.
//
// Sections: the values' parsers; the table; parsing; the usage text.
#include "sim/cli/options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "sim/base/utf8_path.h"
#include "sim/play/preview.h"
#include "sim/play/scenario.h"
#include "sim/play/screen_size.h"
#include "sim/play/sim_error.h"

namespace {

namespace fs = std::filesystem;

// ---- the values' parsers

// Relative paths are taken from the starting folder, before the tool moves into the game folder.
fs::path Resolved(const std::string& value) {
  // Made absolute against the current folder at the time of parsing. Then "." and ".." are folded
  // lexically, without touching the disk: "hud/../out" given from START becomes START/out.
  return fs::absolute(PathFromUtf8(value)).lexically_normal();
}

// "1920x1080".
ScreenSize ParseScreen(std::string_view option, const std::string& value) {
  ScreenSize size;
  const char* end = value.data() + value.size();
  // from_chars takes no sign, space or prefix, so " 1920x1080" and "+1920x1080" fail here.
  auto [afterWidth, widthError] = std::from_chars(value.data(), end, size.width);
  // Worked: "1920x1080" parses a width of 1920 and stops at the 'x'. "1920X1080" and "1920" fall
  // through to the error.
  if (widthError == std::errc() && afterWidth != end && *afterWidth == 'x') {
    auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, size.height);
    // The height must run to the end of the value, so "1920x1080px" is refused. Both sides must
    // also pass IsScreenSide.
    if (heightError == std::errc() && afterHeight == end && IsScreenSide(size.width) &&
        IsScreenSide(size.height)) {
      return size;
    }
  }
  // Every failure (a bad character, a missing side or a side out of range) ends in this one
  // message, which names the option that was given.
  std::string words = std::string(option) + " takes WIDTHxHEIGHT, each 1 to ";
  words.append(std::to_string(kMaxScreenSide)).append(", as 1920x1080, not '");
  throw SimError(words.append(value).append("'"));
}

uint16_t ParsePort(const std::string& value) {
  uint16_t port = 0;
  const char* end = value.data() + value.size();
  // The whole value must be a number that fits in 16 bits: "65536" is out of range, "-1" is not a
  // number to from_chars, and "80a" stops before the end.
  auto [after, error] = std::from_chars(value.data(), end, port);
  if (error != std::errc() || after != end) {
    throw SimError("--port takes a number from 0 to 65535 (0: any free port), not '" + value + "'");
  }
  return port;
}

// Each call sets both outputs, so a later --trace wins wholly: "--trace a.txt --trace -" leaves no
// file, only standard output.
void SetTrace(Options& options, const std::string& value) {
  ScenarioOutputs& outputs = options.outputs;
  // "-" is the only spelling of standard output. Any other value is a path, resolved against the
  // starting folder.
  outputs.traceToStandardOutput = value == "-";
  outputs.traceFile.reset();
  if (!outputs.traceToStandardOutput) outputs.traceFile = Resolved(value);
}

// A usage default: the path in UTF-8, or whenEmpty when the bundled default is empty.
std::string DefaultText(const fs::path& value, const char* whenEmpty) {
  return value.empty() ? whenEmpty : Utf8Of(value);
}

// ---- the table

// The runs of the tool, as bits: an option names the runs that take it. Asking for help or the
// version is a run of its own, which takes every option and ignores them.
enum Run : unsigned {
  // One bit per run, so a row's runs mask can name several runs and each test is a single AND.
  kPlay = 1,
  kPreview = 2,
  kCheck = 4,
  kEdit = 8,
  kInstall = 16,
  kUndo = 32,
  kExport = 64,
  kUpdate = 128,
  kBundled = 256,
  kFit = 2048,
  // 511 is the nine bits kPlay through kBundled together (1+2+...+256). kFit is added apart
  // because its bit lies above kHelp and kVersion, which stay out.
  kEveryRun = 511 | kFit,
  // The runs refused a bundled or unfound game folder. Its value is 8+16+32+64+128+256+2048 =
  // 2552, which leaves out kPlay, kPreview, kCheck, kHelp and kVersion.
  kWritesGameFolder = kEdit | kInstall | kUndo | kExport | kUpdate | kBundled | kFit,
  // kHelp and kVersion are in no option's runs but their own switch's. ParseOptions handles them
  // before any run check.
  kHelp = 512,
  kVersion = 1024
};

// --layout-only and --look-only each choose a part; both together are a contradiction.
void ChoosePart(Options& options, PackPart part) {
  // Setting the same part again passes, so "--layout-only --layout-only" is accepted. Only a
  // change from one single part to the other is refused, in either order.
  if (options.install.part != PackPart::kBoth && options.install.part != part) {
    throw SimError("--layout-only and --look-only are two different parts: give one of them");
  }
  options.install.part = part;
}

// One option. The order of kOptions is the order of matching, of the usage text and of every list
// in a message.
struct OptionRow {
  std::string_view name;
  std::string_view value;  // the value's name in the usage text; empty for a switch
  unsigned runs;           // the runs that take it
  // The value is empty for a switch; null for a switch that only selects its run.
  void (*apply)(Options&, const std::string& value);
  std::string_view help;
  // Said after the help as "(default: ...)" when the default is fixed when the tool is built.
  std::string (*shownDefault)(const OptionDefaults&) = nullptr;
  // Nonzero only for the switches that choose a run. RunOf allows one such switch per command
  // line.
  unsigned selects = 0;         // the run a switch selects instead of playing a scenario
  std::string_view alias = {};  // a second name
  // Passed by the players' tools only: in the help text, but not in a run's synopsis nor in the
  // options a refusal lists.
  bool toolsOnly = false;
};

using V = const std::string&;

// Names are matched exactly, first row first. A row's apply runs as its argument is read, so an
// option given twice keeps its last value.
const OptionRow kOptions[] = {
    {"--game-dir", "DIR", kEveryRun, [](Options& o, V v) { o.game.gameDir = Resolved(v); },
     "the game's folder, holding SAMPFUNCS/Velomark/Velomark.ini and the textures; it becomes "
     "the current folder before the plug-in loads. Without it: the current folder when that holds "
     "SAMPFUNCS/Velomark, else the default for a run that only reads (a check, a preview, a "
     "play); a run that writes (an install, an undo, an update, an export, the editor) is "
     "refused",
     [](const OptionDefaults& d) {
       // With no bundled folder the text names the current folder, which FindGameFolder then falls
       // back to for a run that only reads.
       return d.gameDir.empty() ? std::string("the current folder")
                                : "the bundled HUD in " + Utf8Of(d.gameDir);
     }},
    {"--scenario", "FILE", kPlay, [](Options& o, V v) { o.scenario = Resolved(v); },
     "the scenario to play",
     [](const OptionDefaults& d) { return DefaultText(d.scenario, "none"); }},
    {"--trace", "FILE|-", kPlay, SetTrace,
     "write the trace to FILE, or to standard output for - (default: none)"},
    {"--trace-queries", "", kPlay, [](Options& o, V) { o.outputs.traceQueries = true; },
     "also trace each query of the plug-in (screen size, health, tick, ...) as a line \"Query "
     "NAME\", in order among its effects"},
    {"--out", "DIR", kPlay, [](Options& o, V v) { o.outputs.outDir = Resolved(v); },
     "folder for the scenario's snapshots, created if missing (default: out)"},
    {"--module", "FILE", kPlay | kPreview | kCheck | kEdit | kInstall | kExport | kBundled | kFit,
     [](Options& o, V v) { o.game.module = Resolved(v); }, "the plug-in to load",
     [](const OptionDefaults& d) {
       // An empty bundled module means ParseOptions derives the path from the game folder once
       // that folder is settled.
       return DefaultText(d.module, "the game folder's SAMPFUNCS\\Velomark.sf");
     }},
    {"--preview", "", kPreview, nullptr,
     "snapshots of the layout in every state worth seeing (money rising and falling, each "
     "crosshair, reloading, wanted levels, under water, everything at once) at the --screen size "
     "and at {common sizes}, written to the folder \"Velomark "
     "preview\" in the game folder (in the player's pictures folder when the game folder may not be "
     "written); it replaces only the files it wrote there itself and the player has not changed "
     "since",
     nullptr, kPreview},
    {"--screen", "WxH", kPreview | kCheck | kExport | kInstall,
     [](Options& o, V v) {
       // One parse feeds the preview's and check's screen, the install's and the export's, so the
       // three cannot differ.
       o.screen = o.install.screen = o.sharing.screen = ParseScreen("--screen", v);
     },
     "the player's screen size (on Windows, by default the main display's): --preview draws the "
     "layout at it too; --check warns of letters, stars and crosshairs drawn out of their "
     "pictures' proportions on it (elsewhere than on Windows only when it is given); "
     "--export-pack writes it into About.txt as the screen the HUD was made at; trying or "
     "installing a pack made at a screen of other proportions says so, offering --fit-screen. A "
     "scenario gives its own screen size"},
    {"--check", "", kCheck, nullptr,
     "check DIR/SAMPFUNCS/Velomark/Velomark.ini as the plug-in reads it and list every problem, "
     "with its line, and the layout as the plug-in draws it: widgets off the screen, on top of "
     "each other, invisible or too small; exits 0 and says \"settings OK\" when there is nothing "
     "to say, 1 otherwise",
     nullptr, kCheck},
    {"--edit", "", kEdit, nullptr,
     "edit DIR's settings in the browser: serves the layout editor on 127.0.0.1, opens it in the "
     "default browser and prints its address; runs until interrupted (Ctrl+C)",
     nullptr, kEdit},
    {"--port", "N", kEdit, [](Options& o, V v) { o.serving.port = ParsePort(v); },
     "the editor's port (0: any free one; default: the game folder's own, so that a page opened "
     "later finds the edits an earlier one kept, or any free one when that is taken)"},
    {"--no-browser", "", kEdit, [](Options& o, V) { o.serving.openBrowser = false; },
     "only print the editor's address"},
    {"--pack", "FILE", kCheck | kPreview | kEdit,
     [](Options& o, V v) { o.triedPack = Resolved(v); },
     "check, preview or try in the editor the HUD pack FILE (a .zip) laid over the game folder's "
     "HUD, in a private folder: nothing in the game folder changes; --preview writes to the "
     "folder \"<pack> preview\" beside FILE; --edit opens the editor with the pack shown"},
    {"--install-pack", "FILE", kInstall, [](Options& o, V v) { o.install.pack = Resolved(v); },
     "install the HUD pack FILE into the game folder, all or nothing, after keeping the HUD as it "
     "is in SAMPFUNCS/Velomark/backups/ (see --undo-install); writes only Velomark.ini (the "
     "previous one kept as Velomark.ini.bak) and the textures; refuses a pack that holds anything "
     "but a settings file and pictures, naming each such entry",
     nullptr, kInstall},
    {"--anyway", "", kInstall, [](Options& o, V) { o.install.anyway = true; },
     "install a pack even though its layout would leave you without part of your HUD: a widget "
     "drawn wholly off the screen while the game's own is switched off in [Standart] (without "
     "it, such a pack is refused, naming the widgets)"},
    {"--install-bundled", "", kBundled, nullptr,
     "go back to the HUD Velomark comes with, built into this program: an install like "
     "--install-pack's (the HUD as it is kept in SAMPFUNCS/Velomark/backups/, --undo-install "
     "puts it back)",
     nullptr, kBundled},
    {"--layout-only", "", kInstall | kBundled,
     [](Options& o, V) { ChoosePart(o, PackPart::kLayout); },
     "install only the pack's settings (where the widgets are), keeping your textures"},
    {"--look-only", "", kInstall | kBundled, [](Options& o, V) { ChoosePart(o, PackPart::kLook); },
     "install only the pack's textures (font, crosshairs, star), keeping your settings"},
    {"--undo-install", "", kUndo, nullptr,
     "put back the HUD as it was before the last install, byte for byte, from the newest backup "
     "in SAMPFUNCS/Velomark/backups/ (which is then removed: undoing again goes one install "
     "further back)",
     nullptr, kUndo},
    {"--install-release", "FILE", kUpdate, [](Options& o, V v) { o.release = Resolved(v); },
     "update the game folder to the Velomark release FILE (Velomark.zip), checked against the "
     "SHA256SUMS beside it when there is one: replaces the plug-in and every bundled texture you "
     "never changed, keeps your textures and your Velomark.ini, adding the keys the new version "
     "reads that it lacks; all or nothing, after keeping the install as it is, plug-in included, "
     "in SAMPFUNCS/Velomark/backups/ (see --undo-install)",
     nullptr, kUpdate},
    {"--export-pack", "FILE", kExport, [](Options& o, V v) { o.sharing.pack = Resolved(v); },
     "write the game folder's HUD as a pack to share: Velomark.ini, every texture, preview.png "
     "(the HUD at 1280x720 with everything shown) and About.txt; the same HUD gives the same bytes",
     nullptr, kExport},
    {"--name", "TEXT", kExport, [](Options& o, V v) { o.sharing.name = v; },
     "the HUD's name in About.txt (default: the game folder's name)"},
    {"--author", "TEXT", kExport, [](Options& o, V v) { o.sharing.author = v; },
     "your name in About.txt (default: none)"},
    {"--fit-screen", "WxH", kFit,
     [](Options& o, V v) { o.fit.screen = ParseScreen("--fit-screen", v); },
     "change the installed layout so that every letter, star and crosshair is drawn in its "
     "picture's proportions on a screen of WxH, each widget keeping its place (the one nearest "
     "an edge its distance from that edge, the one nearest the middle its middle); an install "
     "like --install-pack's: the HUD as it was is kept in SAMPFUNCS/Velomark/backups/, "
     "--undo-install puts it back, and only the values that change are rewritten",
     nullptr, kFit},
    {"--centre-16x9", "", kFit, [](Options& o, V) { o.fit.centre16x9 = true; },
     "with --fit-screen, on a screen wider than 16:9: keep the HUD within the centred 16:9 area, "
     "as it stands on a 16:9 screen (the crosshair stays where the game aims)",
     nullptr, 0, "--center-16x9"},
    {"--from-tools",
     "",
     kInstall | kBundled | kUpdate,
     [](Options& o, V) { o.startedFrom = StartedFrom::kTools; },
     "passed by the players' tools (the .cmd files) that run an install: the words name the "
     "tools (Undo last install.cmd) where they would name an option",
     nullptr,
     0,
     {},
     true},
    {"--help", "", kHelp, nullptr, "show this text", nullptr, kHelp, "-h"},
    {"--version", "", kVersion, nullptr, "show the version and the commit it was built from",
     nullptr, kVersion},
};

// The runs' bits and their values, in one list.
struct RunValue {
  unsigned bit;
  SimRun run;
};
// Each single-run bit has one entry here. SimRunOf and WritesGameFolder both read this list.
constexpr RunValue kRunValues[] = {
    {kPlay, SimRun::kPlay},     {kPreview, SimRun::kPreview}, {kCheck, SimRun::kCheck},
    {kEdit, SimRun::kEdit},     {kInstall, SimRun::kInstall}, {kUndo, SimRun::kUndo},
    {kExport, SimRun::kExport}, {kUpdate, SimRun::kUpdate},   {kBundled, SimRun::kBundled},
    {kFit, SimRun::kFit},       {kHelp, SimRun::kHelp},       {kVersion, SimRun::kVersion},
};

// Matches single bits only. A mask such as kEveryRun has no entry and throws. RunOf always returns
// one row's selects or kPlay, so its result is always found.
SimRun SimRunOf(unsigned bit) {
  for (const RunValue& value : kRunValues) {
    if (value.bit == bit) return value.run;
  }
  // A logic_error rather than a SimError: reaching this means kRunValues lacks a run, not that an
  // argument was wrong.
  throw std::logic_error("a run without its value in kRunValues");
}

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    // The alias test needs a non-empty alias. The argument "=x" gives the empty name "", which
    // would otherwise match every row that has no alias.
    if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
  }
  return nullptr;
}

// ---- parsing

// The row an argument names, and its value, taken from "--out=DIR" or the next argument.
const OptionRow& Take(const std::vector<std::string>& arguments, size_t& at, std::string& value) {
  // at is a reference: when the value is the next argument, at moves past it, so the caller's loop
  // does not read that value as an option.
  const std::string& argument = arguments[at];
  // Only the first '=' splits: "--name=a=b" gives the name "--name" and the value "a=b".
  const size_t equals = argument.find('=');
  const OptionRow* row = FindOption(std::string_view(argument).substr(0, equals));
  // A switch given a value, as in "--check=1", is reported as unknown.
  if (row == nullptr || (row->value.empty() && equals != std::string::npos)) {
    throw SimError("unknown argument '" + argument + "' (see --help)");
  }
  // value is cleared, so a switch's apply never sees the previous option's value.
  value.clear();
  if (row->value.empty()) return *row;
  if (equals != std::string::npos) {
    value = argument.substr(equals + 1);
  } else if (at + 1 < arguments.size()) {
    // The next argument is taken as it stands, even when it starts with "--": "--out --check"
    // makes "--check" the folder.
    value = arguments[++at];
  } else {
    throw SimError(std::string(row->name) + " needs a value (see --help)");
  }
  // An empty value is refused for every option that takes one, whether written "--out=" or given
  // as an empty next argument, so no apply has to handle it.
  if (value.empty()) throw SimError(std::string(row->name) + " needs a non-empty value");
  return *row;
}

// "a, b and c", with lastJoin before the last.
std::string Joined(const std::vector<std::string_view>& names, std::string_view lastJoin) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // Worked: {"a","b","c"} with " and " gives "a, b and c". Two names give "a and b", one gives
    // "a", and none gives "".
    if (i > 0) list += i + 1 == names.size() ? lastJoin : ", ";
    list += names[i];
  }
  return list;
}

// The options a run takes ("--a, --b and --c"), or the switches that select the runs that take
// an option ("--a or --b").
std::string Listed(unsigned runs, bool selecting, std::string_view lastJoin) {
  std::vector<std::string_view> names;
  for (const OptionRow& row : kOptions) {
    // Selecting mode keeps the switches that choose one of the runs: --port's runs (kEdit) give
    // "--edit". kPlay has no switch, so it never appears in this mode.
    const bool listed = selecting ? (row.selects & runs) != 0
                                  : (row.runs & runs) != 0 && row.selects == 0 && !row.toolsOnly;
    if (listed) names.push_back(row.name);
  }
  return Joined(names, lastJoin);
}

// The run the options select; throws when two are selected or an option given is not the run's.
unsigned RunOf(const std::vector<const OptionRow*>& given) {
  const OptionRow* selecting = nullptr;
  for (const OptionRow* row : given) {
    // Meeting the same row again is skipped, so "--check --check" is one run, not a conflict.
    if (row->selects == 0 || row == selecting) continue;
    if (selecting != nullptr) {
      // Worked: "--check --edit" stops here with "--check and --edit are two different runs".
      throw SimError(std::string(selecting->name) + " and " + std::string(row->name) +
                     " are two different runs: give one of them");
    }
    selecting = row;
  }
  const unsigned run = selecting != nullptr ? selecting->selects : kPlay;
  for (const OptionRow* row : given) {
    // The selecting switch passes its own test, because each switch's runs include the bit it
    // selects.
    if ((row->runs & run) != 0) continue;
    if (selecting != nullptr) {
      // Worked: "--check --port 80" gives "--check takes only --game-dir, --module, --screen and
      // --pack, not --port".
      throw SimError(std::string(selecting->name) + " takes only " + Listed(run, false, " and ") +
                     ", not " + std::string(row->name));
    }
    // With no switch the run is a play. Worked: "--port 80" alone gives "--port goes with --edit".
    throw SimError(std::string(row->name) + " goes with " + Listed(row->runs, true, " or "));
  }
  return run;
}

// The game folder of a run that names none: the current folder when it holds the plug-in's
// folder; else, for a run that only reads, the bundled defaults' (or the current folder, holding
// no game, when there are none). A run that writes is refused: it would write a folder the
// player never chose, natively the checkout's assets/, which the next build ships.
void FindGameFolder(Options& options, unsigned run, const OptionDefaults& defaults) {
  const fs::path current = fs::current_path();
  std::error_code error;
  // The current folder is tried first for every run, so a found game folder beats the bundled one
  // even when the run only reads. The error_code form gives false instead of throwing when the
  // path can't be inspected.
  if (fs::is_directory(current / "SAMPFUNCS" / "Velomark", error)) {
    options.game.gameDir = current;
    options.gameFolderFrom = GameFolderFrom::kFound;
  } else if ((run & kWritesGameFolder) != 0) {
    throw SimError(Listed(run, true, " or ") +
                   " writes into a game folder, and none was named: name yours with --game-dir "
                   "DIR, or run velomark-sim from inside it (the folder that holds "
                   "SAMPFUNCS/Velomark); the current folder " +
                   Utf8Of(current) + " is not one. Nothing was written");
  } else if (defaults.gameDir.empty()) {
    // The current folder stands in even though it holds no SAMPFUNCS/Velomark.
    options.game.gameDir = current;
    options.gameFolderFrom = GameFolderFrom::kNoGame;
  } else {
    options.game.gameDir = defaults.gameDir;
    options.gameFolderFrom = GameFolderFrom::kBundled;
  }
}

}  // namespace

bool WritesGameFolder(SimRun run) {
  for (const RunValue& value : kRunValues) {
    // Worked: kEdit's bit is in kWritesGameFolder, so it answers true; kCheck's is not, so it
    // answers false.
    if (value.run == run) return (value.bit & kWritesGameFolder) != 0;
  }
  return false;
}

Options ParseOptions(const std::vector<std::string>& arguments, const OptionDefaults& defaults) {
  Options options;
  // The defaults go in before any argument is applied, so --scenario and --out override them. The
  // "out" default is resolved against the starting folder now.
  options.scenario = defaults.scenario;
  options.outputs.outDir = Resolved("out");

  std::vector<const OptionRow*> given;
  std::string value;
  for (size_t at = 0; at < arguments.size(); ++at) {
    // Each value is checked as it is read, so a malformed one is reported before any conflict
    // between runs.
    const OptionRow& row = Take(arguments, at, value);
    if (row.apply != nullptr) row.apply(options, value);
    given.push_back(&row);
  }
  // Looked for only after every argument has been read, so an unknown argument still throws next
  // to --help. When found, the run checks, game folder and module default are all skipped.
  for (const OptionRow* row : given) {  // help and the version take any other options
    if ((row->selects & (kHelp | kVersion)) != 0) {
      options.run = SimRunOf(row->selects);
      return options;
    }
  }
  const unsigned run = RunOf(given);
  options.run = SimRunOf(run);
  // Skipped when --game-dir was given, so gameFolderFrom keeps its kNamed default.
  if (options.game.gameDir.empty()) FindGameFolder(options, run, defaults);
  fs::path& module = options.game.module;
  if (module.empty()) {
    // The module default follows the settled game folder: with no --module and no bundled module,
    // a game folder DIR gives DIR/SAMPFUNCS/Velomark.sf.
    module = defaults.module.empty() ? options.game.gameDir / "SAMPFUNCS" / "Velomark.sf"
                                     : defaults.module;
  }
  // Checked last, after the bundled scenario went in, so a play is refused only when neither
  // --scenario nor the defaults name one.
  if (run == kPlay && options.scenario.empty()) {
    throw SimError(
        "no scenario to play: give --scenario FILE, or --preview or --check "
        "(see --help)");
  }
  return options;
}

// ---- the usage text

namespace {

constexpr size_t kUsageWidth = 92;

// Where a help text names the preview's common screens (kCommonSizes).
constexpr std::string_view kCommonSizesMark = "{common sizes}";

std::string CommonSizesText() {
  std::vector<std::string> sizes;
  // Each of kCommonSizes as ScreenOption writes it, joined with commas and a final " and ".
  for (const ScreenSize& size : kCommonSizes) sizes.push_back(ScreenOption(size));
  return Joined({sizes.begin(), sizes.end()}, " and ");
}

// Words after a first line's start, wrapped to kUsageWidth, later lines indented by indent.
std::string Wrapped(std::string line, std::string_view words, size_t indent) {
  std::string text;
  size_t at = 0;
  // Greedy fill: words are split at single spaces and added to the current line until the next
  // word would pass kUsageWidth.
  while (at < words.size()) {
    size_t end = words.find(' ', at);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(at, end - at);
    // The line.size() > indent test stops a word longer than the width from leaving an empty
    // indented line. That word goes onto the current line, which then runs past the width.
    if (line.size() + 1 + word.size() > kUsageWidth && line.size() > indent) {
      text += line + '\n';
      line.assign(indent, ' ');
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
    line += word;
    at = end + 1;
  }
  // The last line is emitted even when words is empty, so the result always ends in one newline.
  return text + line + '\n';
}

// One line per run: "velomark-sim --preview [--game-dir DIR] [--module FILE] ...".
std::string Synopsis() {
  std::string text;
  for (unsigned run :
       {kPlay, kPreview, kCheck, kEdit, kInstall, kBundled, kUndo, kExport, kUpdate, kFit}) {
    std::string words;
    for (const OptionRow& row : kOptions) {
      // The run's own switch and its value come first. Play has no switch, so its line holds only
      // bracketed options.
      if (row.selects != run) continue;
      words.append(row.name).append(" ");
      if (!row.value.empty()) words.append(row.value).append(" ");
    }
    for (const OptionRow& row : kOptions) {
      // Then, in brackets, every option the run takes, without the run switches or the tools-only
      // --from-tools.
      if ((row.runs & run) == 0 || row.selects != 0 || row.toolsOnly) continue;
      // Appended piece by piece: GCC 12 warns falsely of an overlap in "[" + std::string.
      words.append("[").append(row.name);
      if (!row.value.empty()) words.append(" ").append(row.value);
      words.append("] ");
    }
    // Both prefixes are 19 characters long, so an indent of 20 lines continued words up under the
    // first option.
    text += Wrapped(text.empty() ? "Usage: velomark-sim" : "       velomark-sim", words, 20);
  }
  return text;
}

std::string OptionHelp(const OptionDefaults& defaults) {
  std::string text;
  for (const OptionRow& row : kOptions) {
    std::string head("  ");
    head.append(row.name);
    if (!row.value.empty()) head.append(" ").append(row.value);
    // Pads the head to 19 columns, or gives a longer head one trailing space: "  --out DIR" (11
    // characters) gets 8 spaces, while "  --install-release FILE" (24) gets 1.
    head.resize(std::max<size_t>(head.size() + 1, 19), ' ');
    std::string help(row.help);
    // The preview's screens, from its own list.
    if (const size_t at = help.find(kCommonSizesMark); at != std::string::npos) {
      // Only the first mark is replaced. The --preview row is the only one that carries it.
      help.replace(at, kCommonSizesMark.size(), CommonSizesText());
    }
    // Rows without shownDefault state their default inside their help, if they have one.
    if (row.shownDefault) help.append(" (default: ").append(row.shownDefault(defaults)).append(")");
    // Indent 19 matches the padded head, so every option's help forms one column.
    text += Wrapped(head, help, 19);
  }
  return text;
}

// The game keys a scenario takes, from the scenario reader's own list.
std::string GameKeysText() {
  std::vector<std::string_view> names;
  std::vector<std::string_view> floats;
  for (const GameKeyInfo& key : ScenarioGameKeys()) {
    names.push_back(key.name);
    // Float keys are also gathered apart, as the ones that take the special values named below.
    if (key.kind == GameKeyKind::kFloat) floats.push_back(key.name);
  }
  // Wrapped from an empty line with no indent, so the paragraph starts at the left margin.
  return Wrapped("",
                 "Game keys: " + Joined(names, ", ") + ". " + Joined(floats, " and ") +
                     " also take \"nan\", \"inf\", \"-inf\" and \"-0\".",
                 0);
}

}  // namespace

std::string UsageText(const OptionDefaults& defaults) {
  // The synopsis, the description, the option help, the scenario format, the game keys and the
  // exit statuses, in that order. Only the option help reads defaults.
  return Synopsis() +
         "\n"
         "Loads the Velomark plug-in into a simulated host and game, plays a scenario, records\n"
         "every call the plug-in makes (the trace) and writes what it drew as PNG snapshots.\n"
         "\n" +
         OptionHelp(defaults) +
         "\n"
         "A scenario is a JSON object: \"screen\": [w, h] (default [" +
         std::to_string(kCanvasSize.width) + ", " + std::to_string(kCanvasSize.height) +
         "]), \"tickStart\"\n"
         "(the millisecond tick at load, default 0), \"game\" (the game's state at load) and\n"
         "\"steps\": a list of {\"at\": ms after load, \"set\": {game keys}, \"mainLoop\": calls,\n"
         "\"present\": frames, \"snapshot\": \"name.png\"}, done in that order.\n" +
         GameKeysText() +
         "\n"
         "Exit status: 0 on success; 1 when --check finds a problem; 2 when an option, the\n"
         "scenario, the game folder, the plug-in or an output is not usable, with one line on\n"
         "standard error saying why and no output left behind.\n";
}
