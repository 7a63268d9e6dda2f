// The seam between the host framework's members and the simulated host that answers them: a
// plain C table of functions, one per member or game operation, with C types only.
//
// The members (framework_members.cpp) are laid out by whichever compiler builds the host the
// module binds to; on Windows that is Microsoft's C++ ABI, built by clang into SAMPFUNCS.dll
// without a C runtime, while the simulated host that answers (host_framework.cpp,
// game_objects.cpp) is built with the driver, velomark-sim.exe, by MinGW. Across this table the
// two need to agree only on C's calling convention, which both do.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/host_framework.h"

// On Windows the driver does not import the two functions below from SAMPFUNCS.dll but finds them
// in it once it has loaded it by its full path (framework_dll.h): its own definitions hand on.
#if defined(_WIN32) && defined(VELOMARK_BUILDING_PLATFORM_HOST)
#  define VELOMARK_HOST_CALLS_API __declspec(dllexport)
#else
#  define VELOMARK_HOST_CALLS_API
#endif

extern "C" {

struct HostCalls {
  // SAMPFUNCS; getGame, getRender and getSAMP need no answer.
  bool (*initPlugin)(MainLoopCallback mainLoop, void* moduleHandle);
  // SFGame
  void (*getScreenResolution)(int* width, int* height);
  bool (*isGTAMenuActive)();
  bool (*isKeyDown)(unsigned char key);
  // SFSAMP, and the chat record's one member, its further values passed on as they came
  bool (*IsInitialized)();
  stChatInfo* (*getChat)();
  void (*AddChatMessage)(uint32_t color, const char* format, va_list values);
  // SFRender
  bool (*CanDraw)();
  uint32_t (*BeginRender)();
  uint32_t (*EndRender)();
  void (*DrawBox)(int x, int y, int w, int h, uint32_t color);
  void (*DrawTexture)(stTextureInfo* texture, int x, int y, int w, int h, float rotation,
                      uint32_t color);
  stTextureInfo* (*LoadTextureFromFile)(const char* path);
  void (*registerD3DCallback)(eDirect3DDeviceMethods method, PresentCallback callback);

  // The game objects' operations. Those that return an object say only whether there is one;
  // the objects themselves belong to the members' side.
  int32_t (*weaponType)();
  int32_t (*weaponState)();
  int32_t (*weaponClipAmmo)();
  int32_t (*weaponTotalAmmo)();
  float (*pedHealth)();
  float (*pedArmor)();
  float (*pedOxygen)();
  bool (*pedWeaponInSlot)(int32_t slot);
  int32_t (*pedWeaponSlot)();
  bool (*pedOxygenActive)();
  int32_t (*playerMoney)();
  void (*displaySetComponent)(int32_t component, bool shown);
  void (*gamePlayerInfo)();
  void (*gameDisplay)();
  int32_t (*gameSystemState)();
};

// Given by the driver before the module is loaded; the table must outlive every call.
VELOMARK_HOST_CALLS_API void VelomarkHostConnect(const HostCalls* calls);
// Points PEDSELF and GAME at the members' side's character and game object, or at null.
VELOMARK_HOST_CALLS_API void VelomarkHostPublish(bool ped, bool game);

}  // extern "C"
