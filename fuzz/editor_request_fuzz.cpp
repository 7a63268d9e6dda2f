// Any bytes as requests to the layout editor, as one connection sends them: through the HTTP
// parser and its limits (sim/editor/http_exchange.h) into the editor's API, on a game folder of
// the fuzzer's own with the bundled settings, with the run's token and address known to the seeds
// (fuzz/corpus/editor_request/, the page's own requests). Nothing may crash, leak or trip a
// sanitizer; every answer must be a status the editor gives, its body JSON that parses, a frame
// whose pixels add up (sim/editor/frame_answer.h) or a page file; no answer may say the editor
// failed (500); and the game folder's files must stay as they were, except the settings file and
// its backup after an answer that says it saved them, and the HUD's files and its backups after
// one that says it installed a HUD pack or undid an install (its "done"). After such a save the
// two are put back and the editor reloads; after an install the folder is put back whole and the
// editor started again; so every input starts alike.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_check.h"
#include "fuzz/game_folder.h"
#include "sim/editor/editor_api.h"
#include "sim/editor/editor_session.h"
#include "sim/editor/frame_answer.h"
#include "sim/editor/http_exchange.h"
#include "sim/editor/pack_session.h"

#ifndef VELOMARK_MODULE_PATH
#  error "VELOMARK_MODULE_PATH names the built module"
#endif

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kPort = 8000;
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
const std::set<unsigned> kStatuses = {200, 400, 403, 404, 405, 409, 413, 415, 422, 431};

std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    files[fs::relative(entry.path(), folder).string()] = bytes.str();
  }
  return files;
}

struct Editor {
  Editor()
      : settings(GameFolderPath() / "SAMPFUNCS" / "Velomark" / "Velomark.ini"),
        session(GameFolderPath(), VELOMARK_MODULE_PATH),
        packs(session),
        api(session, packs, kPort, kToken),
        files(FilesOf(GameFolderPath())) {}

  fs::path settings;
  EditorSession session;
  PackSession packs;
  EditorApi api;
  std::map<std::string, std::string> files;  // the game folder as it was made
};

std::unique_ptr<Editor>& TheEditor() {
  static std::unique_ptr<Editor> editor = [] {
    PrepareGameFolder();
    return std::make_unique<Editor>();
  }();
  return editor;
}

// The names an install or an undo may write: the HUD's files, the settings file's backup and
// the backups of the HUD.
bool IsHudFile(const std::string& name) {
  const std::string plugin = (fs::path("SAMPFUNCS") / "Velomark").string() + "/";
  if (name.rfind(plugin, 0) != 0) return false;
  const std::string rest = name.substr(plugin.size());
  return rest == "Velomark.ini" || rest == "Velomark.ini.bak" || rest.rfind("backups", 0) == 0 ||
         rest.ends_with(".png");
}

// Puts the game folder back as it was made, for an editor started again.
void RestoreGameFolder(const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : FilesOf(GameFolderPath())) {
    if (files.count(name) == 0) fs::remove_all(GameFolderPath() / name);
  }
  for (const auto& [name, bytes] : files) {
    if (fs::is_directory(GameFolderPath() / name)) continue;
    std::ofstream(GameFolderPath() / name, std::ios::binary | std::ios::trunc) << bytes;
  }
}

// A frame (sim/editor/frame_answer.h): its head, one line of JSON, gives the size of the frame
// and of each piece; the pieces lie inside the frame and their pixels make up the rest exactly.
void CheckFrame(const std::string& body) {
  const size_t end = body.find('\n');
  FUZZ_CHECK(end != std::string::npos, "a frame without its head");
  const nlohmann::json head = nlohmann::json::parse(body.substr(0, end), nullptr, false);
  FUZZ_CHECK(head.is_object(), "a frame whose head is no JSON object: " + body.substr(0, end));
  const int64_t width = head.value("width", int64_t{-1});
  const int64_t height = head.value("height", int64_t{-1});
  uint64_t bytes = 0;
  for (const nlohmann::json& piece : head.value("pieces", nlohmann::json::array())) {
    const int64_t x = piece.value("x", int64_t{-1});
    const int64_t y = piece.value("y", int64_t{-1});
    const int64_t w = piece.value("width", int64_t{0});
    const int64_t h = piece.value("height", int64_t{0});
    FUZZ_CHECK(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height,
               "a piece outside the frame: " + piece.dump());
    bytes += static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4;
  }
  FUZZ_CHECK(head.value("pixelBytes", uint64_t{0}) == bytes && end + 1 + bytes == body.size(),
             "a frame whose pixels do not add up: " + head.dump());
}

void CheckAnswer(const ApiResponse& answer, int& saves, int& installs) {
  FUZZ_CHECK(kStatuses.count(answer.status) == 1,
             "status " + std::to_string(answer.status) + ": " + answer.body);
  if (answer.contentType == kFrameContentType) return CheckFrame(answer.body);
  if (answer.contentType.rfind("application/json", 0) != 0) return;
  const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  FUZZ_CHECK(body.is_object(), "an answer that is no JSON object: " + answer.body);
  if (body.value("saved", false)) ++saves;
  if (body.contains("done")) ++installs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Editor& editor = *TheEditor();
  int saves = 0;
  int installs = 0;
  AnswerBytes(
      {reinterpret_cast<const char*>(data), size}, kToken,
      [&](const ApiRequest& request) { return editor.api.Handle(request); },
      [&](const ApiResponse& answer) { CheckAnswer(answer, saves, installs); });

  std::map<std::string, std::string> now = FilesOf(GameFolderPath());
  if (installs > 0) {
    std::map<std::string, std::string> others = editor.files;
    std::erase_if(now, [](const auto& file) { return IsHudFile(file.first); });
    std::erase_if(others, [](const auto& file) { return IsHudFile(file.first); });
    FUZZ_CHECK(now == others, "an install changed more than the HUD's files and its backups");
    const std::map<std::string, std::string> files = editor.files;
    TheEditor().reset();
    RestoreGameFolder(files);
    TheEditor() = std::make_unique<Editor>();
    return 0;
  }
  const std::string name = fs::relative(editor.settings, GameFolderPath()).string();
  const std::string& original = editor.files[name];
  if (saves > 0) {
    const auto backup = now.find(name + ".bak");
    FUZZ_CHECK(backup != now.end(), "a save kept no backup");
    // After one save the backup is the file as it was; after more, as the one before left it.
    FUZZ_CHECK(saves > 1 || backup->second == original, "the backup is not the file as it was");
    now.erase(backup);
    now[name] = original;
  }
  FUZZ_CHECK(now == editor.files, saves > 0 ? "a save changed more than the settings file"
                                            : "a request changed the game folder without a save");
  if (saves > 0) {
    std::ofstream(editor.settings, std::ios::binary | std::ios::trunc) << original;
    fs::remove(editor.settings.string() + ".bak");
    editor.session.Reload();
  }
  return 0;
}
