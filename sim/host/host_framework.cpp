// The simulated host framework's answers (host_framework.h), one per member, and the table that
// hands them to the members (framework_members.cpp).
#include "sim/host/host_framework.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "platform/host_framework.h"
#include "platform/host_path.h"
#include "sim/host/game_objects.h"
#include "sim/host/host_calls.h"
#include "sim/host/host_data.h"

namespace {

// One answer per member, from the state, each query and effect reported.
bool InitPlugin(MainLoopCallback mainLoop, void*) {
  Trace("initPlugin");
  // The main loop is kept in the run record, replacing any earlier one, and the answer is always
  // true.
  Data().mainLoop = mainLoop;
  return true;
}

void GetScreenResolution(int* width, int* height) {
  ReportQuery("getScreenResolution");
  *width = Data().state.screenWidth;
  *height = Data().state.screenHeight;
}
bool IsGTAMenuActive() {
  ReportQuery("isGTAMenuActive");
  return Data().state.menuActive;
}
bool IsKeyDown(unsigned char key) {
  ReportQuery("isKeyDown");
  // Only key code 2 can read as down, and only while the state's right mouse flag is set.
  return key == 2 && Data().state.rightMouse;
}

bool IsInitialized() {
  ReportQuery("IsInitialized");
  return Data().state.clientInitialized;
}
stChatInfo* GetChat() {
  ReportQuery("getChat");
  // The chat record's word is refreshed from the state on every call, and the same record is
  // always returned.
  Data().chat.drawWord = Data().state.chatWord;
  return &Data().chat;
}

void AddChatMessage(uint32_t color, const char* format, va_list values) {
  char text[1536];
  // The message is cut to 1535 characters here, and the trace line that carries it is cut again at
  // 2047.
  std::vsnprintf(text, sizeof text, format, values);
  Trace("AddChatMessage 0x%08" PRIX32 " %s", color, text);
}

bool CanDraw() {
  ReportQuery("CanDraw");
  return Data().state.canDraw;
}
uint32_t BeginRender() {
  // BeginRender and EndRender only trace, and each always answers 1.
  Trace("BeginRender");
  return 1;
}
uint32_t EndRender() {
  Trace("EndRender");
  return 1;
}
void DrawBox(int x, int y, int w, int h, uint32_t color) {
  Trace("DrawBox %d %d %d %d 0x%08" PRIX32, x, y, w, h, color);
  if (HostObserver* observer = Data().observer) observer->OnDrawBox(x, y, w, h, color);
}
void DrawTexture(stTextureInfo* texture, int x, int y, int w, int h, float rotation,
                 uint32_t color) {
  // A null texture is traced as "(null)" but is never handed to the observer.
  Trace("DrawTexture %s %d %d %d %d %g 0x%08" PRIX32, texture ? texture->path : "(null)", x, y, w,
        h, static_cast<double>(rotation), color);
  HostObserver* observer = Data().observer;
  if (observer != nullptr && texture != nullptr) {
    observer->OnDrawTexture(*texture, x, y, w, h, color);
  }
}
stTextureInfo* LoadTextureFromFile(const char* path) {
  Trace("LoadTextureFromFile %s", path);
  auto texture = std::make_unique<stTextureInfo>();
  // The path is copied into the texture's fixed array, cut to fit, so that DrawTexture's trace can
  // name it later.
  std::snprintf(texture->path, sizeof texture->path, "%s", path);
  host::TextureDecoder decoder = Data().decoder;
  // Without a decoder, or when decoding fails, the texture is dropped and null is returned, so
  // nothing is kept.
  if (decoder == nullptr || !decoder(HostPath(path).c_str(), texture->image)) return nullptr;
  // The run record owns every texture, and the unique_ptr keeps each object in place when the
  // vector grows, so the pointers returned stay valid.
  Data().textures.push_back(std::move(texture));
  return Data().textures.back().get();
}
void RegisterD3DCallback(eDirect3DDeviceMethods method, PresentCallback callback) {
  Trace("registerD3DCallback %d", static_cast<int>(method));
  // Only the Present callback is kept; every other method is traced and then ignored.
  if (method == D3DMETHOD_PRESENT) Data().present = callback;
}

const HostCalls& Calls() {
  // The table is built once, on the first call; AddGameObjectCalls fills in the game objects'
  // entries.
  static const HostCalls calls = [] {
    HostCalls table{};
    table.initPlugin = InitPlugin;
    table.getScreenResolution = GetScreenResolution;
    table.isGTAMenuActive = IsGTAMenuActive;
    table.isKeyDown = IsKeyDown;
    table.IsInitialized = IsInitialized;
    table.getChat = GetChat;
    table.AddChatMessage = AddChatMessage;
    table.CanDraw = CanDraw;
    table.BeginRender = BeginRender;
    table.EndRender = EndRender;
    table.DrawBox = DrawBox;
    table.DrawTexture = DrawTexture;
    table.LoadTextureFromFile = LoadTextureFromFile;
    table.registerD3DCallback = RegisterD3DCallback;
    AddGameObjectCalls(table);
    return table;
  }();
  return calls;
}

// The members answer from the start, even a module loaded before the first host::Reset.
[[maybe_unused]] const bool connected = (ConnectHostFramework(), true);

}  // namespace

// Every call passes the address of the same static table.
void ConnectHostFramework() { VelomarkHostConnect(&Calls()); }
