// The host framework as the module sees it: registration, game services, the multiplayer
// client with its chat record, the drawing object and the two exported game pointers.
//
// Every member function here is defined by whichever host loads the module; the module holds
// exactly one SAMPFUNCS instance and reaches everything else through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/game_objects.h"
#include "platform/host_api.h"

class SFGame;
class SFRender;
class SFSAMP;

// A texture as the host loaded it; the module only keeps and passes the pointer.
struct stTextureInfo;

// Direct3D 9 device methods the module hooks.
enum eDirect3DDeviceMethods : int32_t {
  D3DMETHOD_PRESENT = 17,
};

using MainLoopCallback = void (*)();
// Present's four 32-bit arguments are passed through untouched; the result is always true.
using PresentCallback = bool(VELOMARK_CALLBACK*)(uint32_t, uint32_t, uint32_t, uint32_t);

class VELOMARK_HOST_API SAMPFUNCS {
 public:
  constexpr SAMPFUNCS() = default;

  bool initPlugin(MainLoopCallback mainLoop, void* moduleHandle);
  SFGame* getGame();
  SFRender* getRender();
  SFSAMP* getSAMP();

 private:
  [[maybe_unused]] uint32_t reserved_ = 0;
};

class VELOMARK_HOST_API SFGame {
 public:
  void getScreenResolution(int* width, int* height);
  bool isGTAMenuActive();
  bool isKeyDown(unsigned char key);
};

// The chat record. The module reads only the word at byte offset 8: while it is zero the
// chat window is hidden and the module draws nothing.
struct VELOMARK_HOST_API stChatInfo {
  uint32_t reserved[2];
  uint32_t drawWord;

  void AddChatMessage(uint32_t color, const char* format, ...);
};
static_assert(offsetof(stChatInfo, drawWord) == 8, "the draw word sits at byte offset 8");

class VELOMARK_HOST_API SFSAMP {
 public:
  bool IsInitialized();
  stChatInfo* getChat();
};

class VELOMARK_HOST_API SFRender {
 public:
  bool CanDraw();
  uint32_t BeginRender();
  uint32_t EndRender();
  void DrawBox(int x, int y, int w, int h, uint32_t color);
  void DrawTexture(stTextureInfo* texture, int x, int y, int w, int h, float rotation,
                   uint32_t color);
  stTextureInfo* LoadTextureFromFile(const char* path);
  void registerD3DCallback(eDirect3DDeviceMethods method, PresentCallback callback);
};

// The local player's character and the game object, exported by the host. Both may change
// (or become null) between any two calls, so they are read afresh at every use.
extern "C" VELOMARK_HOST_API CPed* PEDSELF;
extern "C" VELOMARK_HOST_API CGame* GAME;

// The rules of platform/host_api.h. Naming a member's address also fails to compile when the
// member is overloaded.
static_assert(VelomarkPortableMember(&SAMPFUNCS::initPlugin));
static_assert(VelomarkPortableMember(&SAMPFUNCS::getGame));
static_assert(VelomarkPortableMember(&SAMPFUNCS::getRender));
static_assert(VelomarkPortableMember(&SAMPFUNCS::getSAMP));
static_assert(VelomarkPortableMember(&SFGame::getScreenResolution));
static_assert(VelomarkPortableMember(&SFGame::isGTAMenuActive));
static_assert(VelomarkPortableMember(&SFGame::isKeyDown));
static_assert(VelomarkPortableMember(&stChatInfo::AddChatMessage));
static_assert(VelomarkPortableMember(&SFSAMP::IsInitialized));
static_assert(VelomarkPortableMember(&SFSAMP::getChat));
static_assert(VelomarkPortableMember(&SFRender::CanDraw));
static_assert(VelomarkPortableMember(&SFRender::BeginRender));
static_assert(VelomarkPortableMember(&SFRender::EndRender));
static_assert(VelomarkPortableMember(&SFRender::DrawBox));
static_assert(VelomarkPortableMember(&SFRender::DrawTexture));
static_assert(VelomarkPortableMember(&SFRender::LoadTextureFromFile));
static_assert(VelomarkPortableMember(&SFRender::registerD3DCallback));
// List-initialising an enumeration from an integer compiles only with a fixed underlying type.
static_assert(eDirect3DDeviceMethods{17} == D3DMETHOD_PRESENT);
