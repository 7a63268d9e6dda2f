#include "sim/editor/web_page.h"

#include <utility>

#include "sim/editor/json_answer.h"
#include "sim/editor/request_text.h"
#include "sim/editor/web_files.h"
#include "sim/play/screen_size.h"

namespace {

constexpr std::string_view kTokenPlaceholder = "@TOKEN@";
// The page's screen size fields take what the command line and scenarios take.
constexpr std::string_view kMaxScreenSidePlaceholder = "@MAX_SCREEN_SIDE@";

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

ApiResponse ServeWebPage(const std::string& method, std::string_view path,
                         const std::string& token) {
  if (method != "GET") return ErrorResponse(405, "only GET is allowed here");
  const WebFile* file = FindWebFile(path == "/" ? "/index.html" : path);
  if (file == nullptr) return ErrorResponse(404, "no such page: " + QuotedRequestText(path));
  std::string body(file->contents);
  ReplaceAll(body, kTokenPlaceholder, token);
  ReplaceAll(body, kMaxScreenSidePlaceholder, std::to_string(kMaxScreenSide));
  return {200, std::string(file->contentType), std::move(body)};
}
