/*
 * Derives the page's first layout from kFirstScreen and kStageMarginParts. The same margin goes
 * into the first preview's body and into the stage's CSS properties, so the frame drawn on the
 * server lines up with the stage the page lays out. FirstFrameImages wraps each drawn piece as a
 * base64 PNG inside one SVG.
 */
#include "sim/editor/first_view.h"

#include <string_view>

#include "sim/editor/base64.h"
#include "sim/editor/game_fields.h"
#include "sim/render/png_io.h"

namespace {

int32_t MarginOf(int32_t side) {
  // Rounded to the nearest pixel, halves up, as the page's Math.round does.
  return (side + kStageMarginParts / 2) / kStageMarginParts;
}

}  // namespace

// For the 1920 × 1080 first screen and 8 parts: (1920 + 4) / 8 = 240 and (1080 + 4) / 8 = 135.
ScreenMargin StageMargin(ScreenSize screen) {
  return {MarginOf(screen.width), MarginOf(screen.height)};
}

nlohmann::json FirstViewJson() {
  return {{"screen", {kFirstScreen.width, kFirstScreen.height}},
          {"marginParts", kStageMarginParts}};
}

nlohmann::json FirstPreviewBody() {
  nlohmann::json body = FirstPreviewGameJson();
  const ScreenMargin margin = StageMargin(kFirstScreen);
  body["screen"] = {kFirstScreen.width, kFirstScreen.height};
  body["margin"] = {margin.x, margin.y};
  return body;
}

std::string FirstStageStyle() {
  const ScreenMargin margin = StageMargin(kFirstScreen);
  return "--screen-w: " + std::to_string(kFirstScreen.width) +
         "; --screen-h: " + std::to_string(kFirstScreen.height) +
         "; --margin-x: " + std::to_string(margin.x) + "; --margin-y: " + std::to_string(margin.y);
}

std::string FirstFrameImages(const Preview& preview) {
  const std::string width = std::to_string(preview.width);
  const std::string height = std::to_string(preview.height);
  std::string svg = "<svg id=\"first-frame\" viewBox=\"0 0 " + width + " " + height +
                    "\" width=\"" + width + "\" height=\"" + height +
                    "\" preserveAspectRatio=\"none\" aria-hidden=\"true\">\n";
  std::string png;
  std::string error;
  for (const DrawnPiece& piece : preview.pieces) {
    // If one piece cannot be encoded, the whole SVG is dropped, so the page never shows a partial
    // first frame.
    if (!EncodePng(piece.pixels, png, error)) return {};
    // Each image sits at its piece's own x0 and y0 in frame pixels and keeps the piece's size, so
    // the viewBox maps it onto the screen one to one.
    svg += "<image elementtiming=\"first-preview\" x=\"" + std::to_string(piece.x0) + "\" y=\"" +
           std::to_string(piece.y0) + "\" width=\"" + std::to_string(piece.pixels.width) +
           "\" height=\"" + std::to_string(piece.pixels.height) +
           "\" href=\"data:image/png;base64,";
    svg += Base64(png);
    svg += "\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}
