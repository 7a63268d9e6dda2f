/*
 * Writes a preview as one JSON line followed by raw RGBA bytes. FrameSince rewrites such a body
 * against the one sent before it on a stream: it indexes the old pieces' pixels by place and size,
 * marks each new piece whose bytes match as kept, sends only the other pieces' pixels, and
 * recounts pixelBytes.
 */
#include "sim/editor/frame_answer.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string_view>
#include <tuple>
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
    // pixelBytes is the sum of the pieces' buffers. The page splits the tail into pieces by width
    // × height × 4, with no separator between them.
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
  // Reserving room for the newline and every pixel byte up front keeps the appends below from
  // reallocating the body.
  body.reserve(body.size() + 1 + pixelBytes);
  body += '\n';
  for (const DrawnPiece& piece : preview.pieces) {
    body.append(reinterpret_cast<const char*>(piece.pixels.rgba.data()), piece.pixels.rgba.size());
  }
  return {200, kFrameContentType, std::move(body)};
}

namespace {

using json = nlohmann::json;

struct Parsed {
  json head;
  std::string_view pixels;
};

// Splits at the first newline. The head cannot contain one, because the dump escapes line breaks,
// so everything after it is pixels.
Parsed Parse(const std::string& frame) {
  const size_t end = frame.find('\n');
  return {json::parse(frame.substr(0, end)), std::string_view(frame).substr(end + 1)};
}

size_t PieceBytes(const json& piece) {
  // Four bytes per pixel, so a 100 × 20 piece takes 8000 bytes of the tail.
  return piece.at("width").get<size_t>() * piece.at("height").get<size_t>() * 4;
}

// Place and size together form the key, so a piece that moved or was resized is never marked kept,
// even if its bytes are equal.
std::tuple<int64_t, int64_t, int64_t, int64_t> PlaceOf(const json& piece) {
  return {piece.at("x").get<int64_t>(), piece.at("y").get<int64_t>(),
          piece.at("width").get<int64_t>(), piece.at("height").get<int64_t>()};
}

}  // namespace

std::string FrameSince(const std::string& before, const std::string& frame) {
  // With no frame before, the frame goes out whole, with no piece marked kept.
  if (before.empty()) return frame;
  const Parsed old = Parse(before);
  // The views point into before's buffer, which lives for the whole call.
  std::map<std::tuple<int64_t, int64_t, int64_t, int64_t>, std::string_view> oldPixels;
  size_t at = 0;
  for (const json& piece : old.head.at("pieces")) {
    oldPixels.emplace(PlaceOf(piece), old.pixels.substr(at, PieceBytes(piece)));
    at += PieceBytes(piece);
  }
  Parsed now = Parse(frame);
  std::string pixels;
  at = 0;
  for (json& piece : now.head.at("pieces")) {
    const std::string_view mine = now.pixels.substr(at, PieceBytes(piece));
    at += PieceBytes(piece);
    const auto same = oldPixels.find(PlaceOf(piece));
    // Only an exact byte match is kept; any change inside a piece sends all of its pixels again.
    if (same != oldPixels.end() && same->second == mine) {
      piece["kept"] = true;
    } else {
      pixels.append(mine);
    }
  }
  // The head is dumped again with the new count, which now covers only the pixels that follow it.
  now.head["pixelBytes"] = pixels.size();
  std::string body = now.head.dump();
  body.reserve(body.size() + 1 + pixels.size());
  body += '\n';
  body += pixels;
  return body;
}
