// The host framework's members, its two exported pointers and the game objects they lead to,
// each handing the call on to the simulated host through the table of host_calls.h.
//
// This is the part of the host whose binary form the module depends on: the members' names and
// calling conventions and the objects' tables of virtual operations. On Windows it is built
// alone into SAMPFUNCS.dll by clang for the *-pc-windows-msvc target, so in Microsoft's C++ ABI
// as a host framework built the platform's way is, and linked without any C runtime: nothing
// here may need one (no standard library beyond <cstdint>, <cstddef> and <cstdarg>, no
// exceptions, no run-time type information, and every object constant-initialised, as no
// initialiser would run). Elsewhere it is linked into the program that drives the host.
#include <cstdarg>
#include <cstdint>

#include "platform/host_framework.h"
#include "sim/host/host_calls.h"

#if defined(_MSC_VER)
// Marks an image that uses floating point; the C runtime would define it.
extern "C" int _fltused = 0;
#endif

namespace {

constinit const HostCalls* calls = nullptr;

// A call before the driver connected the table is the driver's fault: stop there.
const HostCalls& Calls() {
  if (calls == nullptr) __builtin_trap();
  return *calls;
}

class HostWeapon final : public CWeapon {
 public:
  int32_t weaponType() override { return Calls().weaponType(); }
  int32_t weaponState() override { return Calls().weaponState(); }
  int32_t weaponClipAmmo() override { return Calls().weaponClipAmmo(); }
  int32_t weaponTotalAmmo() override { return Calls().weaponTotalAmmo(); }
};
constinit HostWeapon weapon;

class HostPed final : public CPed {
 public:
  float pedHealth() override { return Calls().pedHealth(); }
  float pedArmor() override { return Calls().pedArmor(); }
  float pedOxygen() override { return Calls().pedOxygen(); }
  CWeapon* pedWeaponInSlot(int32_t slot) override {
    return Calls().pedWeaponInSlot(slot) ? &weapon : nullptr;
  }
  int32_t pedWeaponSlot() override { return Calls().pedWeaponSlot(); }
  bool pedOxygenActive() override { return Calls().pedOxygenActive(); }
};
constinit HostPed ped;

class HostPlayerInfo final : public CPlayerInfo {
 public:
  int32_t playerMoney() override { return Calls().playerMoney(); }
};
constinit HostPlayerInfo playerInfo;

class HostDisplay final : public CDisplay {
 public:
  void displaySetComponent(int32_t component, bool shown) override {
    Calls().displaySetComponent(component, shown);
  }
};
constinit HostDisplay display;

class HostGame final : public CGame {
 public:
  CPlayerInfo* gamePlayerInfo() override {
    Calls().gamePlayerInfo();
    return &playerInfo;
  }
  CDisplay* gameDisplay() override {
    Calls().gameDisplay();
    return &display;
  }
  int32_t gameSystemState() override { return Calls().gameSystemState(); }
};
constinit HostGame game;

constinit SFGame gameServices;
constinit SFRender render;
constinit SFSAMP client;

}  // namespace

constinit CPed* PEDSELF = nullptr;
constinit CGame* GAME = nullptr;

extern "C" void VelomarkHostConnect(const HostCalls* table) { calls = table; }
extern "C" void VelomarkHostPublish(bool hasPed, bool hasGame) {
  PEDSELF = hasPed ? &ped : nullptr;
  GAME = hasGame ? &game : nullptr;
}

bool SAMPFUNCS::initPlugin(MainLoopCallback mainLoop, void* moduleHandle) {
  return Calls().initPlugin(mainLoop, moduleHandle);
}
SFGame* SAMPFUNCS::getGame() { return &gameServices; }
SFRender* SAMPFUNCS::getRender() { return &render; }
SFSAMP* SAMPFUNCS::getSAMP() { return &client; }

void SFGame::getScreenResolution(int* width, int* height) {
  Calls().getScreenResolution(width, height);
}
bool SFGame::isGTAMenuActive() { return Calls().isGTAMenuActive(); }
bool SFGame::isKeyDown(unsigned char key) { return Calls().isKeyDown(key); }

bool SFSAMP::IsInitialized() { return Calls().IsInitialized(); }
stChatInfo* SFSAMP::getChat() { return Calls().getChat(); }

void stChatInfo::AddChatMessage(uint32_t color, const char* format, ...) {
  va_list values;
  va_start(values, format);
  Calls().AddChatMessage(color, format, values);
  va_end(values);
}

bool SFRender::CanDraw() { return Calls().CanDraw(); }
uint32_t SFRender::BeginRender() { return Calls().BeginRender(); }
uint32_t SFRender::EndRender() { return Calls().EndRender(); }
void SFRender::DrawBox(int x, int y, int w, int h, uint32_t color) {
  Calls().DrawBox(x, y, w, h, color);
}
void SFRender::DrawTexture(stTextureInfo* texture, int x, int y, int w, int h, float rotation,
                           uint32_t color) {
  Calls().DrawTexture(texture, x, y, w, h, rotation, color);
}
stTextureInfo* SFRender::LoadTextureFromFile(const char* path) {
  return Calls().LoadTextureFromFile(path);
}
void SFRender::registerD3DCallback(eDirect3DDeviceMethods method, PresentCallback callback) {
  Calls().registerD3DCallback(method, callback);
}
