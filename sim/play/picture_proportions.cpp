/*
 * Plays the preview timeline at a given screen size and pairs each texture draw with the size of
 * the picture it came from, so a draw's shape can be set against its picture's. PictureSizes
 * listens to the host during each frame, and DrawTimelineAt asks it for the pairs after each step.
 * StretchOf and MostStretched then reduce those pairs to the largest stretch each widget shows.
 */
#include "sim/play/picture_proportions.h"

#include <string_view>

#include "sim/play/preview.h"
#include "sim/play/scenario_runner.h"

namespace {

// The pictures of the frame's texture draws, in the order the host saw them: the same order
// in which WidgetDraws lists them, boxes apart.
class PictureSizes : public HostObserver {
 public:
  struct Seen {
    int32_t x, y, w, h;
    int32_t pictureWidth, pictureHeight;
  };

  void OnTraceLine(std::string_view) override {}
  // Each present starts a new frame, so only the current frame's textures are kept for With to
  // match.
  void OnPresentBegins() override { seen_.clear(); }
  void OnDrawTexture(const stTextureInfo& texture, int32_t x, int32_t y, int32_t w, int32_t h,
                     uint32_t) override {
    seen_.push_back({x, y, w, h, texture.image.width, texture.image.height});
  }

  // Each draw with its picture: a texture draw takes the next texture the host saw at the same
  // place and size (a texture of no widget, which WidgetDraws leaves out, is passed over).
  std::vector<PictureDraw> With(const std::vector<WidgetDraw>& draws) const {
    std::vector<PictureDraw> withPictures;
    size_t next = 0;
    for (const WidgetDraw& draw : draws) {
      PictureDraw drawn{draw};
      // Radar bar draws are treated as boxes, so they consume no seen texture and get no picture
      // size.
      const bool texture = draw.widget != Widget::kRadarBar;
      while (texture && next < seen_.size()) {
        const Seen& seen = seen_[next++];
        // A mismatch is a texture no widget claimed; it is passed over for good, since next never
        // moves back.
        if (seen.x != draw.x || seen.y != draw.y || seen.w != draw.w || seen.h != draw.h) continue;
        drawn.pictureWidth = seen.pictureWidth;
        drawn.pictureHeight = seen.pictureHeight;
        break;
      }
      withPictures.push_back(drawn);
    }
    return withPictures;
  }

 private:
  std::vector<Seen> seen_;
};

}  // namespace

std::vector<std::vector<PictureDraw>> DrawTimelineAt(const std::filesystem::path& modulePath,
                                                     host::TextureDecoder decoder,
                                                     const ScreenSize& screen) {
  CheckModuleFile(modulePath);
  PictureSizes pictures;
  std::vector<std::vector<PictureDraw>> frames;
  PlayWithWidgetDraws(modulePath, PreviewTimeline(screen), &pictures, decoder,
                      [&](const ScenarioStep&, const std::vector<WidgetDraw>& draws) {
                        frames.push_back(pictures.With(draws));
                      });
  return frames;
}

std::optional<Stretch> StretchOf(const PictureDraw& drawn) {
  const WidgetDraw& draw = drawn.draw;
  // Draws with no area, no picture size or a fully transparent colour give no stretch, which also
  // keeps the divisions below off zero.
  if (drawn.pictureWidth <= 0 || drawn.pictureHeight <= 0 || draw.w <= 0 || draw.h <= 0 ||
      (draw.color >> 24) == 0) {
    return std::nullopt;
  }
  const double drawnShape = static_cast<double>(draw.w) / draw.h;
  const double pictureShape = static_cast<double>(drawn.pictureWidth) / drawn.pictureHeight;
  const double factor = drawnShape / pictureShape;
  // A 200 × 100 draw of a 100 × 100 picture gives factor 2, wider; a 100 × 200 draw gives 0.5,
  // reported as 2, taller.
  return factor >= 1 ? Stretch{factor, true} : Stretch{1 / factor, false};
}

std::optional<Stretch> MostStretched(const std::vector<std::vector<PictureDraw>>& frames,
                                     Widget widget) {
  std::optional<Stretch> most;
  for (const std::vector<PictureDraw>& frame : frames) {
    for (const PictureDraw& drawn : frame) {
      if (drawn.draw.widget != widget) continue;
      const std::optional<Stretch> stretch = StretchOf(drawn);
      if (stretch && (!most || stretch->factor > most->factor)) most = stretch;
    }
  }
  return most;
}
