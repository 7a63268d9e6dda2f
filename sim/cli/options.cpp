#include "sim/cli/options.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>

#include "sim/cli/sim_error.h"
#include "sim/utf8_path.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kValueOptions[] = {"--game-dir", "--scenario", "--trace", "--out",
                                              "--module",   "--screen",   "--port"};
constexpr int32_t kMaxScreenSide = 8192;

bool TakesValue(std::string_view name) {
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), name) !=
         std::end(kValueOptions);
}

// Relative paths are taken from the starting folder, before the tool moves into the game folder.
fs::path Resolved(const std::string& value) {
  return fs::absolute(PathFromUtf8(value)).lexically_normal();
}

// "1920x1080".
ScreenSize ParseScreen(const std::string& value) {
  ScreenSize size;
  const char* end = value.data() + value.size();
  auto [afterWidth, widthError] = std::from_chars(value.data(), end, size.width);
  if (widthError == std::errc() && afterWidth != end && *afterWidth == 'x') {
    auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, size.height);
    if (heightError == std::errc() && afterHeight == end && size.width >= 1 &&
        size.width <= kMaxScreenSide && size.height >= 1 && size.height <= kMaxScreenSide) {
      return size;
    }
  }
  throw SimError("--screen takes WIDTHxHEIGHT, each 1 to 8192, as 1920x1080, not '" + value +
                 "'");
}

uint16_t ParsePort(const std::string& value) {
  uint16_t port = 0;
  const char* end = value.data() + value.size();
  auto [after, error] = std::from_chars(value.data(), end, port);
  if (error != std::errc() || after != end) {
    throw SimError("--port takes a number from 0 to 65535 (0: any free port), not '" + value +
                   "'");
  }
  return port;
}

void Assign(Options& options, std::string_view name, const std::string& value) {
  if (name == "--game-dir") {
    options.gameDir = Resolved(value);
  } else if (name == "--scenario") {
    options.scenario = Resolved(value);
  } else if (name == "--out") {
    options.outDir = Resolved(value);
  } else if (name == "--module") {
    options.module = Resolved(value);
  } else if (name == "--screen") {
    options.screen = ParseScreen(value);
  } else if (name == "--port") {
    options.port = ParsePort(value);
  } else {
    options.traceToStandardOutput = value == "-";
    options.traceFile.reset();
    if (!options.traceToStandardOutput) options.traceFile = Resolved(value);
  }
}

// Throws unless every option given is one the mode takes.
void RequireOnly(std::string_view mode, std::initializer_list<std::string_view> taken,
                 const std::vector<std::string>& given) {
  for (const std::string& name : given) {
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
    std::string list;
    for (std::string_view option : taken) {
      if (!list.empty()) list += option == *(taken.end() - 1) ? " and " : ", ";
      list += option;
    }
    throw SimError(std::string(mode) + " takes only " + list + ", not " + name);
  }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments, const OptionDefaults& defaults) {
  Options options;
  options.gameDir = defaults.gameDir.empty() ? Resolved(".") : defaults.gameDir;
  options.scenario = defaults.scenario;
  options.outDir = Resolved("out");

  std::vector<std::string> given;  // the value options given, by name
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (argument == "--version") {
      options.version = true;
      continue;
    }
    if (argument == "--check" || argument == "--preview" || argument == "--edit") {
      (argument == "--check" ? options.check
                             : argument == "--preview" ? options.preview : options.edit) = true;
      continue;
    }
    if (argument == "--no-browser") {
      options.openBrowser = false;
      given.push_back(argument);
      continue;
    }
    if (argument == "--trace-queries") {
      options.traceQueries = true;
      given.push_back(argument);
      continue;
    }
    // Both "--out DIR" and "--out=DIR".
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (!TakesValue(name)) {
      throw SimError("unknown argument '" + argument + "' (see --help)");
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      throw SimError(name + " needs a value (see --help)");
    }
    if (value.empty()) throw SimError(name + " needs a non-empty value");
    given.push_back(name);
    Assign(options, name, value);
  }
  if (options.help || options.version) return options;
  std::vector<std::string> modes;
  if (options.check) modes.push_back("--check");
  if (options.preview) modes.push_back("--preview");
  if (options.edit) modes.push_back("--edit");
  if (modes.size() > 1) {
    throw SimError(modes[0] + " and " + modes[1] + " are two different runs: give one of them");
  }
  if (options.check) RequireOnly("--check", {"--game-dir"}, given);
  if (options.edit) {
    RequireOnly("--edit", {"--game-dir", "--module", "--port", "--no-browser"}, given);
  }
  for (const std::string& name : given) {
    if (!options.edit && (name == "--port" || name == "--no-browser")) {
      throw SimError(name + " goes with --edit");
    }
  }
  if (options.preview) RequireOnly("--preview", {"--game-dir", "--module", "--screen"}, given);
  if (!options.preview && options.screen) {
    throw SimError("--screen is for --preview; a scenario gives its own screen size");
  }
  if (options.module.empty()) {
    options.module = defaults.module.empty() ? options.gameDir / "SAMPFUNCS" / "Velomark.sf"
                                             : defaults.module;
  }
  if (!options.check && !options.preview && !options.edit && options.scenario.empty()) {
    throw SimError("no scenario to play: give --scenario FILE, or --preview or --check "
                   "(see --help)");
  }
  return options;
}

namespace {

std::string DefaultText(const fs::path& value, const char* whenEmpty) {
  return value.empty() ? whenEmpty : Utf8Of(value);
}

}  // namespace

std::string UsageText(const OptionDefaults& defaults) {
  return "Usage: velomark-sim [--game-dir DIR] [--scenario FILE] [--trace FILE|-] [--out DIR]\n"
         "                    [--module FILE] [--trace-queries]\n"
         "       velomark-sim --preview [--game-dir DIR] [--screen WxH] [--module FILE]\n"
         "       velomark-sim --check [--game-dir DIR]\n"
         "       velomark-sim --edit [--game-dir DIR] [--port N] [--no-browser] [--module FILE]\n"
         "\n"
         "Loads the Velomark plug-in into a simulated host and game, plays a scenario, records\n"
         "every call the plug-in makes (the trace) and writes what it drew as PNG snapshots.\n"
         "\n"
         "  --game-dir DIR   the game's folder, holding SAMPFUNCS/Velomark/Velomark.ini and the\n"
         "                   textures; it becomes the current folder before the plug-in loads\n"
         "                   (default: " + DefaultText(defaults.gameDir, "the current folder") + ")\n"
         "  --scenario FILE  the scenario to play (default: " +
         DefaultText(defaults.scenario, "none") + ")\n"
         "  --trace FILE|-   write the trace to FILE, or to standard output for - (default: none)\n"
         "  --trace-queries  also trace each query of the plug-in (screen size, health, tick, ...)\n"
         "                   as a line \"Query NAME\", in order among its effects\n"
         "  --out DIR        folder for the scenario's snapshots, created if missing\n"
         "                   (default: out)\n"
         "  --module FILE    the plug-in to load (default: " +
         DefaultText(defaults.module, "the game folder's SAMPFUNCS\\Velomark.sf") + ")\n"
         "  --preview        snapshots of the layout in every state worth seeing (money rising\n"
         "                   and falling, each crosshair, reloading, wanted levels, under water,\n"
         "                   everything at once) at the --screen size and at 1920x1080,\n"
         "                   1366x768, 1280x720 and 800x600, written to the folder \"Velomark\n"
         "                   preview\" in the game folder; it replaces only the files it wrote\n"
         "                   there itself and the player has not changed since\n"
         "  --screen WxH     the player's screen size for --preview (on Windows, by default the\n"
         "                   main display's)\n"
         "  --check          check DIR/SAMPFUNCS/Velomark/Velomark.ini as the plug-in reads it\n"
         "                   and list every problem, with its line; exits 0 and says\n"
         "                   \"settings OK\" when there is none, 1 otherwise\n"
         "  --edit           edit DIR's settings in the browser: serves the layout editor on\n"
         "                   127.0.0.1, opens it in the default browser and prints its\n"
         "                   address; runs until interrupted (Ctrl+C)\n"
         "  --port N         the editor's port (default: any free one)\n"
         "  --no-browser     only print the editor's address\n"
         "  --help           show this text\n"
         "  --version        show the version and the commit it was built from\n"
         "\n"
         "A scenario is a JSON object: \"screen\": [w, h] (default [640, 448]), \"tickStart\"\n"
         "(the millisecond tick at load, default 0), \"game\" (the game's state at load) and\n"
         "\"steps\": a list of {\"at\": ms after load, \"set\": {game keys}, \"mainLoop\": calls,\n"
         "\"present\": frames, \"snapshot\": \"name.png\"}, done in that order. Game keys: game,\n"
         "systemState, clientInitialized, canDraw, chatWord, menuActive, rightMouse, ped, health,\n"
         "armor, oxygen, oxygenActive, money, wanted, weaponSlot, weapon, weaponType,\n"
         "weaponState, clip, total, screen. health, armor and oxygen also take \"nan\", \"inf\",\n"
         "\"-inf\" and \"-0\".\n"
         "\n"
         "Exit status: 0 on success; 1 when --check finds a problem; 2 when an option, the\n"
         "scenario, the game folder, the plug-in or an output is not usable, with one line on\n"
         "standard error saying why and no output left behind.\n";
}
