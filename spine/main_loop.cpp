/*
 * Drives the module from the host's repeated main-loop calls. It waits until the game runs and the
 * host reports it is initialised, then either posts the startup failure and stops for good, or
 * starts the module once. After starting, each call updates the money and ammo state. bPluginReady
 * and bPluginRefused keep that state between calls.
 */
#include "core/host.h"
#include "core/settings.h"
#include "core/startup_failure.h"
#include "core/texture_set.h"
#include "spine/plugin.h"
#include "standard/radar_relocation.h"
#include "standard/standard_components.h"
#include "widgets/ammo_counter.h"
#include "widgets/money_counter.h"

namespace {

// The game's system state once it runs.
constexpr int32_t kGameRunning = 9;

// Set once StartPlugin has run, so the start never repeats.
bool bPluginReady = false;
// Set instead of starting when a setting could not be read: the module then stays inert.
bool bPluginRefused = false;

bool GameIsReady() {
  CGame* game = GAME;
  if (game == nullptr) return false;
  if (game->gameSystemState() != kGameRunning) return false;
  return SF->getSAMP()->IsInitialized();
}

void PostChatLine(const char* text) {
  stChatInfo* chat = SF->getSAMP()->getChat();
  if (chat != nullptr) chat->AddChatMessage(kChatWhite, "%s", text);
}

// The draw callback is registered only after the radar, the standard components and the textures
// are set up, so no frame draws before them.
void StartPlugin() {
  RelocateRadar();
  ApplyStandardComponents();
  LoadTextureSet();
  SF->getRender()->registerD3DCallback(D3DMETHOD_PRESENT, OnPresent);
  stChatInfo* chat = SF->getSAMP()->getChat();
  if (chat != nullptr) chat->AddChatMessage(kChatWhite, kLoadedMessage.text);
  // Texture failures are posted after the loaded message.
  if (const char* failures = TextureFailureMessage()) PostChatLine(failures);
}

}  // namespace

void MainLoop() noexcept {
  if (bPluginRefused) return;
  if (!bPluginReady) {
    if (!GameIsReady()) return;
    // Checked only once the game is ready, since the failure goes to chat.
    if (HasStartupFailure()) {
      PostChatLine(StartupFailureMessage());
      bPluginRefused = true;
      return;
    }
    StartPlugin();
    bPluginReady = true;
  }
  if (Settings.Components.bMoney) UpdateMoneyCounter();
  if (Settings.Components.bAmmo) UpdateAmmoCounter();
}
