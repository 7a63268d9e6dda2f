#include "widgets/wanted_stars.h"

#include "core/canvas.h"
#include "core/game_scales.h"
#include "core/host.h"
#include "core/pixel_math.h"
#include "core/settings.h"
#include "core/texture_set.h"
#include "platform/game_addresses.h"
#include "platform/windows_api.h"

namespace {

// The level is read from game memory and can be garbage; no frame draws more stars than this.
constexpr int32_t kMostFullStars = 64;

int32_t WantedLevel() { return ReadGameInt32(kWantedLevelAddress); }

// Draws one star at x and returns the x of the next one to its left.
int32_t DrawStar(int32_t x, uint32_t color) {
  const StarSettings& star = Settings.Star;
  if (stTextureInfo* texture = TextureSet.starTexture) {
    SF->getRender()->DrawTexture(texture, x, ScaleY(star.fY), ScaleX(star.fWidth),
                                 ScaleY(star.fHeight), 0.0f, color);
  }
  return WrapSub(WrapSub(x, ScaleX(star.fWidth)), ScaleX(star.fOffset));
}

}  // namespace

// The level is read afresh at every test, as the game may change it at any time: once to
// decide whether to draw, once per full star in the loop's condition, and once for the empty
// stars. The module keeps nothing the game answers, so it is never read once into a local;
// bench/floor.cpp makes the same reads.
void DrawWantedStars() {
  if (WantedLevel() < 1) return;
  const StarSettings& star = Settings.Star;
  int32_t x = WrapSub(ScaleX(star.fX), ScaleX(star.fWidth));
  for (int32_t i = 0; i < kMostFullStars && i < WantedLevel(); ++i) {
    x = DrawStar(x, star.iFullColor);
  }
  const int32_t level = WantedLevel();
  if (level >= kWantedStars) return;
  const int32_t emptyStars = kWantedStars - (level > 0 ? level : 0);
  for (int32_t i = 0; i < emptyStars; ++i) x = DrawStar(x, star.iEmptyColor);
}
