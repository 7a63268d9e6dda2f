// Not part of the module: compiled only by scripts/tools/host_import_names.py, once per compiler
// and architecture. It calls every member of the host framework and reads both exported pointers
// through the module's own declarations, so the object's undefined __imp_ symbols are exactly
// the names under which each compiler imports them.
#include "platform/host_framework.h"

namespace {

bool VELOMARK_CALLBACK Present(uint32_t, uint32_t, uint32_t, uint32_t) noexcept { return true; }
void Loop() noexcept {}

}  // namespace

void ProbeHostMembers(SAMPFUNCS* host, stTextureInfo* texture) {
  host->initPlugin(Loop, nullptr);
  SFGame* game = host->getGame();
  int width = 0;
  int height = 0;
  game->getScreenResolution(&width, &height);
  game->isGTAMenuActive();
  game->isKeyDown(2);
  SFSAMP* client = host->getSAMP();
  client->IsInitialized();
  client->getChat()->AddChatMessage(0xFFFFFFFFu, "%d", width);
  SFRender* render = host->getRender();
  render->CanDraw();
  render->BeginRender();
  render->EndRender();
  render->DrawBox(1, 2, 3, 4, 5u);
  render->DrawTexture(texture, 1, 2, 3, 4, 0.0f, 5u);
  render->LoadTextureFromFile("probe");
  render->registerD3DCallback(D3DMETHOD_PRESENT, Present);
}

void* ProbePed() { return PEDSELF; }
void* ProbeGame() { return GAME; }
