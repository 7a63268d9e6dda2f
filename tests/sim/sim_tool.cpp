/*
 * Helpers for tests that run the built velomark-sim as a child process through std::system, each
 * test in a scratch folder of its own. SimToolTest::SetUp must run before Run, RunIn, MakeGameDir,
 * WriteFile or TraceOf, since all of them build paths from scratch. RunIn quotes the command for
 * the platform's shell, sends both output streams to files in scratch and runs the tool from the
 * given folder. It then reads those files back into a ToolResult and, after a zero exit, may keep
 * the case through KeepCase. The free functions split output and trace lines, snapshot and compare
 * folders, and cut a trace into drawn frames.
 */
#include "tests/sim/sim_tool.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"

#ifndef _WIN32
#  include <sys/wait.h>
#endif

#if !defined(VELOMARK_SIM_PATH) || !defined(VELOMARK_SOURCE_DIR) || \
    !defined(VELOMARK_SIM_SCRATCH_DIR)
#  error "the build names the tool, the source folder and the scratch folder"
#endif

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes, with no line-end translation; a file that cannot be opened yields
// an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

#ifdef _WIN32
// The test's own paths hold no double quotes.
std::string Quoted(const std::string& argument) { return "\"" + argument + "\""; }
#else
// POSIX shell quoting: inside single quotes nothing is special, so each ' becomes '\'' (close,
// escaped quote, reopen); it's turns into 'it'\''s'.
std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
#endif

// The value of the last "--name value" or "--name=value" among the arguments; empty if none.
std::string OptionValue(const std::vector<std::string>& arguments, const std::string& name) {
  // Later matches overwrite earlier ones, so the last occurrence wins; a bare name as the final
  // argument has no value and is skipped.
  std::string value;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == name && i + 1 < arguments.size()) value = arguments[i + 1];
    // rfind(..., 0) == 0 is a prefix test; "--game-dir=g" gives "g".
    if (arguments[i].rfind(name + "=", 0) == 0) value = arguments[i].substr(name.size() + 1);
  }
  return value;
}

// With VELOMARK_SIM_CASES naming a folder, each scenario that the tool played to the end with
// the built module is kept there as a case of its own: the scenario and the game folder as they
// stood, for scripts/stages/test_windows_sim.sh to play again natively and under Windows.
void KeepCase(const fs::path& scratch, const fs::path& runIn,
              const std::vector<std::string>& arguments) {
  const char* cases = std::getenv("VELOMARK_SIM_CASES");
  // Unset or empty means nothing is kept.
  if (cases == nullptr || *cases == '\0') return;
  for (const std::string& argument : arguments) {
    // Help runs and any argument starting with "--module" are never kept.
    if (argument == "--help" || argument == "-h" || argument.rfind("--module", 0) == 0) return;
  }
  // A named path is taken relative to the folder the tool ran in; an absolute value replaces runIn
  // under std::filesystem's operator/.
  const auto given = [&](const std::string& name, const fs::path& fallback) {
    const std::string value = OptionValue(arguments, name);
    return value.empty() ? fallback : runIn / value;
  };
  const fs::path source(VELOMARK_SOURCE_DIR);
  // The folder the tool took when none was named: the one it ran in when that holds a game,
  // else the bundled HUD.
  const bool found = fs::is_directory(runIn / "SAMPFUNCS" / "Velomark");
  const fs::path game = given("--game-dir", found ? runIn : source / "assets");
  const fs::path scenario = given("--scenario", source / "sim" / "scenarios" / "demo.json");

  // A second kept run of the same test goes to name.2, then name.3, and so on, so no earlier case
  // is overwritten.
  fs::path kept = fs::path(cases) / scratch.filename();
  for (int run = 2; fs::exists(kept); ++run) {
    kept = fs::path(cases) / (scratch.filename().string() + "." + std::to_string(run));
  }
  fs::create_directories(kept);
  fs::copy(game, kept / "game", fs::copy_options::recursive);
  fs::copy_file(scenario, kept / "scenario.json");
}

// On POSIX std::system returns a wait status: a normal exit gives its code and anything else, such
// as a signal, gives -1.
int ExitCode(int status) {
#ifdef _WIN32
  return status;
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace

namespace {

// Splits on '\n' only, keeping any '\r', unlike ReadLines; a final line end adds no empty line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> ToolResult::OutputLines() const { return LinesOf(standardOutput); }

std::vector<std::string> ToolResult::ErrorLines() const { return LinesOf(standardError); }

// Gives the 1-based line number as text; a line starting with '[' sets the section, and the key
// must begin its line as "key=" exactly, in the same case. For "[A]\nk=1\n", section A and key k
// give "2"; a missing key fails the test and gives "?".
std::string LineOf(const std::string& text, const std::string& section, const std::string& key) {
  std::istringstream lines(text);
  std::string current;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.front() == '[') current = line.substr(1, line.find(']') - 1);
    if (current == section && line.rfind(key + "=", 0) == 0) return std::to_string(number);
  }
  ADD_FAILURE() << section << "." << key << " is not in the text";
  return "?";
}

void SimToolTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Parameterised names hold '/', which would nest folders; "Cases/RadarBarExampleTest" with
  // "DrawsTheBoxesOfTheCase/HealthAndArmour" becomes
  // "Cases_RadarBarExampleTest.DrawsTheBoxesOfTheCase_HealthAndArmour".
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  scratch = fs::path(VELOMARK_SIM_SCRATCH_DIR) / name;
  // Clears what a failed earlier run left behind, since TearDown keeps the folder on failure.
  fs::remove_all(scratch);
  fs::create_directories(scratch);
}

void SimToolTest::TearDown() {
  if (!HasFailure()) fs::remove_all(scratch);
}

ToolResult SimToolTest::Run(const std::vector<std::string>& arguments) {
  return RunIn(scratch, arguments);
}

ToolResult SimToolTest::RunIn(const fs::path& folder, const std::vector<std::string>& arguments) {
  // The output files always go in scratch, even when the tool runs elsewhere, and are removed once
  // read, so they never show in a snapshot of the run folder taken afterwards.
  const fs::path outFile = scratch / "tool-stdout.txt";
  const fs::path errFile = scratch / "tool-stderr.txt";
  std::string command = Quoted(VELOMARK_SIM_PATH);
  // Appended piece by piece: GCC 12 at -O3 wrongly reports an overlap (-Wrestrict) inside
  // `"literal" + std::string`, which inserts at the front of the temporary.
  for (const std::string& argument : arguments) command.append(" ").append(Quoted(argument));
  command += " >" + Quoted(outFile.string()) + " 2>" + Quoted(errFile.string());
#ifdef _WIN32
  command = "\"" + command + "\"";  // cmd.exe strips one pair of quotes around the whole line
#endif
  // The working directory is process-wide, so it is set only around the call and restored straight
  // after.
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  const int status = std::system(command.c_str());
  fs::current_path(previous);

  ToolResult result;
  result.exitCode = ExitCode(status);
  result.standardOutput = ReadFile(outFile);
  result.standardError = ReadFile(errFile);
  fs::remove(outFile);
  fs::remove(errFile);
  // Keeping needs the run folder, against which KeepCase resolves the relative paths given in the
  // arguments.
  if (result.exitCode == 0) KeepCase(scratch, folder, arguments);
  return result;
}

fs::path SimToolTest::MakeGameDir(const SettingsFile& settings, const std::string& name) {
  const fs::path game = scratch / name;
  const fs::path plugin = game / "SAMPFUNCS" / "Velomark";
  fs::create_directories(plugin);
  // overwrite_existing lets a second call with the same name refresh the bundled files.
  fs::copy(fs::path(VELOMARK_SOURCE_DIR) / "assets" / "SAMPFUNCS" / "Velomark", plugin,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Binary and truncating, so the settings reach the file byte for byte, line ends included.
  std::ofstream(plugin / "Velomark.ini", std::ios::binary | std::ios::trunc) << settings.Text();
  return game;
}

fs::path SimToolTest::WriteFile(const std::string& name, const std::string& text) {
  const fs::path file = scratch / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  return file;
}

// The folder, scenario and trace names are fixed, so each call overwrites the files of the
// previous one. After a failed run the trace may be missing, and ReadLines then gives no lines.
std::vector<std::string> SimToolTest::TraceOf(const SettingsFile& settings,
                                              const std::string& scenario) {
  MakeGameDir(settings);
  WriteFile("scenario.json", scenario);
  const ToolResult result =
      Run({"--game-dir", "game", "--scenario", "scenario.json", "--trace", "trace.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  return ReadLines(scratch / "trace.txt");
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A failure carries the reader's error text into the test's failure message.
  EXPECT_TRUE(ReadWholeFile(Utf8Of(file), bytes, error)) << error;
  return bytes;
}

FolderFiles FolderSnapshot(const fs::path& folder) {
  FolderFiles files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::u8string name = entry.path().lexically_relative(folder).generic_u8string();
    // Keys are the UTF-8 bytes of the relative path with '/' separators; only regular files are
    // listed, so an empty folder leaves no entry.
    files[std::string(name.begin(), name.end())] = FileBytes(entry.path());
  }
  return files;
}

// Names come first from a, changed or missing in b, then those only in b, each pass in map order:
// a {x, y=2} and b {y=3, z} give x, y, z.
std::vector<std::string> Differences(const FolderFiles& a, const FolderFiles& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a) {
    if (!b.contains(name) || b.at(name) != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : b) {
    if (!a.contains(name)) names.push_back(name);
  }
  return names;
}

std::string GameFolderLine(const fs::path& game) {
  return "velomark-sim: the game folder " + Utf8Of(game);
}

std::vector<std::string> LinesAfterGameFolder(const ToolResult& result, const fs::path& game) {
  std::vector<std::string> lines = result.OutputLines();
  // On a mismatch the test fails but every line is returned unchanged, so the caller's own
  // comparison still shows the output.
  if (lines.empty() || lines.front() != GameFolderLine(game)) {
    ADD_FAILURE() << "the first line does not name the game folder " << Utf8Of(game) << ":\n"
                  << result.standardOutput;
    return lines;
  }
  lines.erase(lines.begin());
  return lines;
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream stream(file, std::ios::binary);
  for (std::string line; std::getline(stream, line);) {
    // A checkout that turned line ends into CR LF still compares equal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Lines outside BeginRender and EndRender are dropped; a frame with no draws stays as an empty
// entry, and a BeginRender with no EndRender collects up to the end.
std::vector<std::vector<std::string>> FrameDraws(const std::vector<std::string>& trace) {
  std::vector<std::vector<std::string>> frames;
  bool inFrame = false;
  for (const std::string& line : trace) {
    if (line == "BeginRender") {
      frames.emplace_back();
      inFrame = true;
    } else if (line == "EndRender") {
      inFrame = false;
    } else if (inFrame) {
      frames.back().push_back(line);
    }
  }
  return frames;
}

std::vector<std::string> LastFrameDraws(const std::vector<std::string>& trace) {
  const std::vector<std::vector<std::string>> frames = FrameDraws(trace);
  return frames.empty() ? std::vector<std::string>{} : frames.back();
}

SettingsFile OnlyWidget(const std::string& componentKey) {
  SettingsFile settings = SettingsFile::Complete();
  for (const char* key : {"bRadarBar", "bMoney", "bAmmo", "bCrosshair", "bStar"}) {
    // The component names are compared as text; a name outside these five leaves all of them
    // false.
    settings.Set("Components", key, key == componentKey ? "true" : "false");
  }
  return settings;
}
