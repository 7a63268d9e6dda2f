#include "widgets/crosshair.h"

#include "core/canvas.h"
#include "core/game_readings.h"
#include "core/host.h"
#include "core/pixel_math.h"
#include "core/settings.h"
#include "core/texture_set.h"
#include "core/weapon_rules.h"

namespace {

constexpr unsigned char kRightMouseButton = 2;

constexpr int32_t kUnanswered = -2;  // beside kNoCrosshair (core/weapon_rules.h)

// Outside the crosshair slots the weapon type decides.
int32_t ChooseByType() {
  for (const TypeCrosshair& rule : kCrosshairTypes) {
    const Answer answer = CurrentWeaponIs(&CWeapon::weaponType, rule.type);
    if (answer != Answer::kNo) return answer == Answer::kYes ? rule.crosshair : kUnanswered;
  }
  return kNoCrosshair;
}

// Whether the weapon has a crosshair at all: the crosshair slots, each asked separately, then the
// type.
bool HasCrosshair() {
  for (int32_t slot = kFirstCrosshairSlot; slot <= kLastCrosshairSlot; ++slot) {
    const Answer answer = WeaponSlotIn(slot, slot);
    if (answer == Answer::kMissing) return false;
    if (answer == Answer::kYes) return true;
  }
  return ChooseByType() >= 0;
}

// Which crosshair: the slot asked once more (the crosshair slots in order), else the type.
int32_t ChooseCrosshair() {
  const IntReading slot = ReadWeaponSlot();
  if (!slot.ok) return kUnanswered;
  if (const int32_t bySlot = CrosshairOfSlot(slot.value); bySlot != kNoCrosshair) return bySlot;
  return ChooseByType();
}

// The reload's states, each asked separately; the first answer but "no" decides.
Answer IsReloading() {
  for (const int32_t state : kReloadingStates) {
    const Answer answer = CurrentWeaponIs(&CWeapon::weaponState, state);
    if (answer != Answer::kNo) return answer;
  }
  return Answer::kNo;
}

}  // namespace

void DrawCrosshair() {
  if (!SF->getGame()->isKeyDown(kRightMouseButton)) return;

  // Whether there is a crosshair at all, and which, are asked separately, as the game may answer
  // differently from one question to the next.
  if (!HasCrosshair()) return;

  const Answer reloading = IsReloading();
  if (reloading == Answer::kMissing) return;
  const uint32_t color = reloading == Answer::kYes ? Settings.Crosshair.iReloadColor
                                                   : Settings.Crosshair.iReadyColor;

  const int32_t index = ChooseCrosshair();
  if (index < 0) return;
  stTextureInfo* texture = TextureSet.crosshairTextures[index];
  if (texture == nullptr) return;

  // Centred on the point, each half truncated toward zero.
  const int32_t w = ScaleX(Settings.Crosshair.fWidth);
  const int32_t h = ScaleY(Settings.Crosshair.fHeight);
  const int32_t x = WrapSub(ScaleX(Settings.Crosshair.fX), Half(w));
  const int32_t y = WrapSub(ScaleY(Settings.Crosshair.fY), Half(h));
  SF->getRender()->DrawTexture(texture, x, y, w, h, 0.0f, color);
}
