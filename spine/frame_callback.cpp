/*
 * Draws the enabled widgets once per presented frame, skipping the frame when drawing is
 * impossible, the chat window is hidden or the game menu is up.
 */
#include "core/host.h"
#include "core/settings.h"
#include "spine/plugin.h"
#include "widgets/ammo_counter.h"
#include "widgets/crosshair.h"
#include "widgets/money_counter.h"
#include "widgets/radar_bar.h"
#include "widgets/wanted_stars.h"

namespace {

// The chat record's draw word (platform/host_framework.h); zero while the chat window is hidden.
uint32_t ChatDrawWord() {
  const stChatInfo* chat = SF->getSAMP()->getChat();
  return chat == nullptr ? 0 : chat->drawWord;
}

}  // namespace

bool VELOMARK_CALLBACK OnPresent(uint32_t, uint32_t, uint32_t, uint32_t) noexcept {
  // Returns true on every path, skipped frames included.
  if (!SF->getRender()->CanDraw()) return true;
  if (ChatDrawWord() == 0) return true;
  if (SF->getGame()->isGTAMenuActive()) return true;

  // All widgets draw in one render pass, in a fixed order, each only when its flag in
  // Settings.Components is set.
  SF->getRender()->BeginRender();
  const ComponentSettings& components = Settings.Components;
  if (components.bRadarBar) DrawRadarBar();
  if (components.bMoney) DrawMoneyCounter();
  if (components.bAmmo) DrawAmmoCounter();
  if (components.bCrosshair) DrawCrosshair();
  if (components.bStar) DrawWantedStars();
  SF->getRender()->EndRender();
  return true;
}
