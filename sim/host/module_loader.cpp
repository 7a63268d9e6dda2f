#include "sim/host/module_loader.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "sim/base/private_temp.h"
#include "sim/base/utf8_path.h"

#if defined(_WIN32)
#  include "sim/host/framework_dll.h"
#  include "sim/host/import_redirect.h"
#  include "sim/host/scenario_clock.h"
#endif

namespace {

#if defined(_WIN32)

using EntryPoint = BOOL(WINAPI*)(void*, DWORD, void*);

constexpr bool kLoadAttaches = true;

DWORD WINAPI ScenarioTickCount() { return ScenarioTick(); }

// Windows itself runs the module's static initialisation and its DllMain with process attach
// while loading it; a DllMain that refuses the attach makes the load fail. The module then takes
// its tick from the scenario's clock, as it does off Windows, where the host answers its
// GetTickCount; the tick its static initialisation took from the system is never shown.
// The host framework is loaded first, by its full path: the module's imports from it then
// resolve to that, and never to a framework Windows would find by its name (framework_dll.h).
void* OpenModule(const std::filesystem::path& path, std::string& reason) {
  if (!LoadHostFrameworkDll(reason)) return nullptr;
  HMODULE handle = LoadLibraryW(path.c_str());
  if (handle == nullptr) {
    reason = "Windows error " + std::to_string(GetLastError());
    return nullptr;
  }
  // Through void (*)(), which converts to any function type without a warning.
  const auto scenarioClock =
      reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&ScenarioTickCount));
  if (!RedirectImport(handle, "KERNEL32.dll", "GetTickCount", scenarioClock)) {
    reason = "cannot point its GetTickCount at the scenario's clock";
    FreeLibrary(handle);
    return nullptr;
  }
  return reinterpret_cast<void*>(handle);
}

// A 32-bit DLL exports a stdcall function under its decorated name, unless linked with
// --kill-at; 64-bit Windows has a single calling convention and no decoration. GetProcAddress
// gives every export one generic function type; it passes through void (*)(), which converts
// to any function type without a warning.
EntryPoint FindEntry(void* handle) {
  const HMODULE module = static_cast<HMODULE>(handle);
  for (const char* name : {"DllMain", "DllMain@12"}) {
    if (FARPROC entry = GetProcAddress(module, name)) {
      return reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(entry));
    }
  }
  return nullptr;
}

void CloseModule(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

constexpr const char* kCopySuffix = ".dll";

#else

using EntryPoint = int (*)(void*, uint32_t, void*);

constexpr bool kLoadAttaches = false;

// dlopen runs the static initialisation only; the host calls DllMain itself, as Windows would.
void* OpenModule(const std::filesystem::path& path, std::string& reason) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* message = dlerror();
    reason = message ? message : "unknown error";
  }
  return handle;
}

EntryPoint FindEntry(void* handle) {
  return reinterpret_cast<EntryPoint>(dlsym(handle, "DllMain"));
}

void CloseModule(void* handle) { dlclose(handle); }

constexpr const char* kCopySuffix = ".so";

#endif

// A new name in the process's private folder for each load; empty, with error, without one.
std::filesystem::path PrivateCopyPath(std::string& error) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = ProcessFolder(error);
  if (folder.empty()) return {};
  return folder / ("velomark-module-" + std::to_string(counter++) + kCopySuffix);
}

// The module's bytes into a file made new at copy (never one that stood there before).
std::error_code CopyInto(const std::filesystem::path& from, const std::filesystem::path& copy) {
  errno = 0;
  std::ifstream file(from, std::ios::binary);
  if (!file) {
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(std::errc::io_error);
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  if (file.bad()) return std::make_error_code(std::errc::io_error);
  return WriteNewFile(copy, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::filesystem::path& path,
                                                 std::string& error) {
  const std::string name = Utf8Of(path);
  std::unique_ptr<LoadedModule> module(new LoadedModule);
  std::string folderError;
  const std::filesystem::path copy = PrivateCopyPath(folderError);
  if (copy.empty()) {
    error = "cannot copy the module " + name + ": " + folderError;
    return nullptr;
  }
  // A copy of its own is writable whatever the module's attributes (a player's installed DLL may
  // be read-only), so Windows lets it be removed.
  if (const std::error_code copyError = CopyInto(path, copy)) {
    error = "cannot copy the module " + name + ": " + copyError.message();
    return nullptr;
  }
  module->copyPath_ = copy;
  std::string reason;
  module->handle_ = OpenModule(module->copyPath_, reason);
  if (module->handle_ == nullptr) {
    error = "cannot load the module " + name + ": " + reason;
    return nullptr;
  }
  if (FindEntry(module->handle_) == nullptr) {
    error = "the module " + name + " has no DllMain";
    return nullptr;
  }
  return module;
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) CloseModule(handle_);
  std::error_code error;
  if (!copyPath_.empty()) std::filesystem::remove(copyPath_, error);
}

int LoadedModule::CallDllMain(uint32_t reason) {
  return FindEntry(handle_)(handle_, reason, nullptr);
}

bool LoadedModule::AttachedByLoad() const { return kLoadAttaches; }
