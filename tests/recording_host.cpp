/*
 * Each test gets a host reset to its start, with a Recorder as its observer and a texture decoder
 * that accepts any file that exists. SetUp also builds a game folder of the test's own under the
 * process's private folder, fills it with placeholder texture files, and makes it the working
 * directory. Tests then write settings, load or start the module, and drive main-loop calls and
 * frames. Every trace line and query lands in the recorder, and the Take methods hand over what
 * has gathered and empty it. TearDown drops the module, then resets the host, restores the working
 * directory and deletes the folder.
 */
#include "tests/recording_host.h"

#include <fstream>

#include "platform/host_path.h"
#include "sim/base/private_temp.h"

#ifndef VELOMARK_MODULE_PATH
#  error "VELOMARK_MODULE_PATH names the built module"
#endif

// Each line goes into both lists, so TakeTrace and TakeEvents empty separate copies and neither
// takes lines from the other.
void Recorder::OnTraceLine(std::string_view line) {
  trace.emplace_back(line);
  events.emplace_back(line);
}

void Recorder::OnQuery(std::string_view name) {
  queries.emplace_back(name);
  // Built by appending: GCC 12 at -O3 wrongly reports an overlap (-Wrestrict) inside
  // `"?" + std::string(name)`, which inserts at the front of the temporary.
  events.push_back(std::string("?").append(name));
}

namespace {

std::filesystem::path GameFile(const std::filesystem::path& folder, const char* windowsPath) {
  return folder / HostPath(windowsPath);
}

// Any texture file that exists loads; its pixels do not matter to these tests.
bool TextureFileExists(const char* path, Image&) { return std::filesystem::exists(path); }

}  // namespace

void RecordingHostTest::SetUp() {
  host::Reset();
  host::SetObserver(&recorder);
  host::SetTextureDecoder(TextureFileExists);

  previousFolder_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised tests have names with '/' in them, which would make gameFolder a nested path;
  // replacing it with '_' keeps one folder per test.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // In the process's private folder, which keeps apart two runs of the same test at once (say a
  // 64-bit and a 32-bit build) and every other user.
  std::string error;
  const std::filesystem::path temporary = ProcessFolder(error);
  ASSERT_FALSE(temporary.empty()) << error;
  gameFolder = temporary / ("game-" + name);
  // Clears whatever an earlier run of the same test left behind if it never reached TearDown.
  std::filesystem::remove_all(gameFolder);
  std::filesystem::create_directories(gameFolder / "SAMPFUNCS" / "Velomark");
  for (const char* path : kTextureFiles) {
    const std::filesystem::path file = GameFile(gameFolder, path);
    std::filesystem::create_directories(file.parent_path());
    // The content is never decoded, since TextureFileExists only asks whether the file exists.
    std::ofstream(file) << "texture";
  }
  std::filesystem::current_path(gameFolder);
}

void RecordingHostTest::TearDown() {
  // The module is released before the host is reset and before the folder it ran in is deleted.
  module_.reset();
  host::Reset();
  std::filesystem::current_path(previousFolder_);
  std::filesystem::remove_all(gameFolder);
}

void RecordingHostTest::WriteSettings(const SettingsFile& settings) {
  WriteSettingsText(settings.Text());
}

void RecordingHostTest::WriteSettingsText(const std::string& text) {
  std::ofstream(gameFolder / "SAMPFUNCS" / "Velomark" / "Velomark.ini", std::ios::binary) << text;
  // Tells StartModule that the test chose its own settings, so they are not overwritten with the
  // complete ones.
  settingsWritten_ = true;
}

void RecordingHostTest::RemoveTextureFile(const std::string& windowsPath) {
  std::filesystem::remove(GameFile(gameFolder, windowsPath.c_str()));
}

void RecordingHostTest::LoadModule() {
  std::string error;
  module_ = LoadedModule::Load(VELOMARK_MODULE_PATH, error);
  ASSERT_NE(module_, nullptr) << error;
  EXPECT_EQ(module_->CallDllMain(1), 1);
}

void RecordingHostTest::StartModule() {
  // A module loaded earlier through LoadModule is kept, so a test can load with its own settings,
  // look at what loading did, and start afterwards.
  if (!module_) {
    if (!settingsWritten_) WriteSettings(SettingsFile::Complete());
    LoadModule();
  }
  host::RunMainLoop();
  // A failed ASSERT only leaves StartModule; the calling test goes on unless it checks
  // HasFatalFailure.
  ASSERT_TRUE(host::PresentRegistered()) << "the module did not start";
  TakeTrace();
  TakeQueries();
}

std::vector<std::string> RecordingHostTest::TakeTrace() {
  std::vector<std::string> taken;
  // Swapping leaves recorder.trace empty and hands over its lines without copying them.
  taken.swap(recorder.trace);
  return taken;
}

std::vector<std::string> RecordingHostTest::TakeQueries() {
  std::vector<std::string> taken;
  taken.swap(recorder.queries);
  return taken;
}

std::vector<std::string> RecordingHostTest::TakeEvents() {
  std::vector<std::string> taken;
  taken.swap(recorder.events);
  return taken;
}

std::vector<std::string> RecordingHostTest::MainLoop() {
  // Drops earlier trace lines so the result holds only this call's; queries and events keep
  // gathering until taken.
  TakeTrace();
  host::RunMainLoop();
  return TakeTrace();
}

std::vector<std::string> RecordingHostTest::Present() {
  TakeTrace();
  host::RunPresent();
  return TakeTrace();
}
