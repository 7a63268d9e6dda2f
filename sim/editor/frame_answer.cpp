#include "sim/editor/frame_answer.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <utility>

ApiResponse FrameResponse(const Preview& preview) {
  using json = nlohmann::json;
  json widgets = json::array();
  for (const WidgetBox& box : preview.widgets) {
    widgets.push_back(
        {{"name", box.name}, {"x0", box.x0}, {"y0", box.y0}, {"x1", box.x1}, {"y1", box.y1}});
  }
  json pieces = json::array();
  size_t pixelBytes = 0;
  for (const DrawnPiece& piece : preview.pieces) {
    pieces.push_back({{"x", piece.x0},
                      {"y", piece.y0},
                      {"width", piece.pixels.width},
                      {"height", piece.pixels.height}});
    pixelBytes += piece.pixels.rgba.size();
  }
  const json head = {{"width", preview.width},
                     {"height", preview.height},
                     {"widgets", std::move(widgets)},
                     {"pieces", std::move(pieces)},
                     {"pixelBytes", pixelBytes}};
  // Widget names are the program's own ASCII: the dump cannot meet a byte that is not UTF-8,
  // and it escapes any line break, so the head is one line.
  std::string body = head.dump();
  body.reserve(body.size() + 1 + pixelBytes);
  body += '\n';
  for (const DrawnPiece& piece : preview.pieces) {
    body.append(reinterpret_cast<const char*>(piece.pixels.rgba.data()), piece.pixels.rgba.size());
  }
  return {200, kFrameContentType, std::move(body)};
}
