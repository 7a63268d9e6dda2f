// The driver's side of SAMPFUNCS.dll (framework_dll.h): loaded by its full path, and its two
// functions of host_calls.h found in it rather than imported, so that nothing in the program
// names it at load time.
#include "sim/host/framework_dll.h"

#include <windows.h>

#include <filesystem>
#include <string>

#include "sim/base/utf8_path.h"
#include "sim/host/host_calls.h"

namespace {

using Connect = void (*)(const HostCalls*);
using Publish = void (*)(bool, bool);

struct FrameworkDll {
  Connect connect = nullptr;
  Publish publish = nullptr;
  std::string error;  // why it could not be loaded; empty once loaded
};

// The program's own path, however long.
std::filesystem::path ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// Through void (*)(), which converts to any function type without a warning.
template <typename Function>
Function Find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

FrameworkDll LoadIt() {
  FrameworkDll dll;
  const std::filesystem::path program = ProgramPath();
  if (program.empty()) {
    dll.error =
        "cannot find the program's own folder: Windows error " + std::to_string(GetLastError());
    return dll;
  }
  const std::filesystem::path path = program.parent_path() / L"SAMPFUNCS.dll";
  const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    dll.error = "cannot load the tools' host framework " + Utf8Of(path) + ": Windows error " +
                std::to_string(GetLastError());
    return dll;
  }
  dll.connect = Find<Connect>(module, "VelomarkHostConnect");
  dll.publish = Find<Publish>(module, "VelomarkHostPublish");
  if (dll.connect == nullptr || dll.publish == nullptr) {
    dll.error = Utf8Of(path) + " is not the tools' host framework";
    dll.connect = nullptr;
    dll.publish = nullptr;
  }
  return dll;
}

const FrameworkDll& Dll() {
  static const FrameworkDll dll = LoadIt();
  return dll;
}

}  // namespace

bool LoadHostFrameworkDll(std::string& error) {
  error = Dll().error;
  return error.empty();
}

extern "C" void VelomarkHostConnect(const HostCalls* calls) {
  if (Dll().connect != nullptr) Dll().connect(calls);
}

extern "C" void VelomarkHostPublish(bool ped, bool game) {
  if (Dll().publish != nullptr) Dll().publish(ped, game);
}
