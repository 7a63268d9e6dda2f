#include "sim/editor/web_page.h"

#include <cstdio>
#include <utility>

#include "sim/base/checksum.h"
#include "sim/editor/first_view.h"
#include "sim/editor/game_fields.h"
#include "sim/editor/json_answer.h"
#include "sim/editor/request_text.h"
#include "sim/editor/web_files.h"
#include "sim/play/screen_size.h"

namespace {

constexpr std::string_view kTokenPlaceholder = "@TOKEN@";
// The page's screen size fields take what the command line and scenarios take.
constexpr std::string_view kMaxScreenSidePlaceholder = "@MAX_SCREEN_SIDE@";
// Every module of the page, asked for at once: the browser would otherwise find them one import
// after another, a round trip each.
constexpr std::string_view kModulesPlaceholder = "@MODULE_PRELOADS@";
// The game state the first preview plays: the page asks for it before the game state's fields,
// which come with the settings, are built.
constexpr std::string_view kFirstGamePlaceholder = "@FIRST_GAME@";
// The screen the page starts on and its margin (sim/editor/first_view.h): for the page's state,
// the stage's first layout (in the style sheet, as the page's policy allows no style of its own)
// and the first frame on it.
constexpr std::string_view kFirstViewPlaceholder = "@FIRST_VIEW@";
constexpr std::string_view kStageStylePlaceholder = "@STAGE_STYLE@";
constexpr std::string_view kFirstFramePlaceholder = "@FIRST_FRAME@";
constexpr std::string_view kFilesPlaceholder = "@FILES@";
constexpr std::string_view kPagePath = "/index.html";
constexpr std::string_view kStyleSheetPath = "/editor.css";
constexpr std::string_view kModuleExtension = ".js";

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

std::string ModulePreloads() {
  std::string links;
  for (const WebFile& file : WebFiles()) {
    if (!file.path.ends_with(kModuleExtension)) continue;
    links += "<link rel=\"modulepreload\" href=\"";
    links += WebFilesAddress();
    links += file.path;
    links += "\">\n";
  }
  return links;
}

}  // namespace

const WebFile* FindWebFile(std::string_view path) {
  for (const WebFile& file : WebFiles()) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

const std::string& WebFilesAddress() {
  static const std::string address = [] {
    std::string all;
    for (const WebFile& file : WebFiles()) {
      all += file.path;
      all += '\0';
      all += file.contents;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Checksum(all)));
    return "/files-" + std::string(hex);
  }();
  return address;
}

ApiResponse ServeWebPage(const std::string& method, std::string_view path, const std::string& token,
                         const std::function<std::string()>& firstFrame) {
  if (method != "GET") return ErrorResponse(405, "only GET is allowed here");
  const bool kept = path.starts_with(WebFilesAddress() + "/");
  if (kept) path.remove_prefix(WebFilesAddress().size());
  const WebFile* file = FindWebFile(path == "/" ? kPagePath : path);
  if (file == nullptr) return ErrorResponse(404, "no such page: " + QuotedRequestText(path));
  std::string body(file->contents);
  if (file->path == kStyleSheetPath) {
    ReplaceAll(body, kStageStylePlaceholder, FirstStageStyle());
    return {200, std::string(file->contentType), std::move(body), kept};
  }
  if (file->path != kPagePath) {
    return {200, std::string(file->contentType), std::move(body), kept};
  }
  ReplaceAll(body, kTokenPlaceholder, token);
  ReplaceAll(body, kMaxScreenSidePlaceholder, std::to_string(kMaxScreenSide));
  ReplaceAll(body, kModulesPlaceholder, ModulePreloads());
  ReplaceAll(body, kFirstGamePlaceholder, FirstPreviewGameJson().dump());
  ReplaceAll(body, kFirstViewPlaceholder, FirstViewJson().dump());
  ReplaceAll(body, kFirstFramePlaceholder, firstFrame());
  ReplaceAll(body, kFilesPlaceholder, WebFilesAddress());
  return {200, std::string(file->contentType), std::move(body)};
}
