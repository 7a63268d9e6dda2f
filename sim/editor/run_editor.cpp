#include "sim/editor/run_editor.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32)
#  include <windows.h>

// Uses windows.h's types: after it, in a block of its own so that sorting keeps it there.
#  include <shellapi.h>
#else
#  include <spawn.h>
#  include <csignal>
extern char** environ;
#endif

#include "sim/base/file_bytes.h"
#include "sim/base/utf8_path.h"
#include "sim/editor/editor_api.h"
#include "sim/editor/editor_session.h"
#include "sim/editor/folder_port.h"
#include "sim/editor/http_server.h"
#include "sim/editor/pack_session.h"
#include "sim/editor/random_token.h"
#include "sim/pack/pack_reading.h"
#include "sim/play/sim_error.h"
#include "velomark_version.h"  // made by the build (cmake/version.cmake)

namespace {

// Opens the address in the player's default browser; the address is printed either way.
void OpenBrowser(const std::string& address) {
#if defined(_WIN32)
  ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#else
  pid_t child = 0;
  char program[] = "xdg-open";
  std::string argument = address;
  char* arguments[] = {program, argument.data(), nullptr};
  // Not waited for: a browser it starts may run as long as the editor. The system reaps it.
  std::signal(SIGCHLD, SIG_IGN);
  if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) {
    std::cout << "velomark-sim: could not start a browser; open the address yourself" << std::endl;
  }
#endif
}

// The pack the page opens with, refused before anything is served as --check --pack refuses it.
void TryPackFile(PackSession& packs, const std::filesystem::path& pack) {
  if (std::filesystem::file_size(pack) > kPackMaxFileBytes) {
    throw SimError(Utf8Of(pack) + ": the pack is larger than any HUD; nothing was tried");
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(Utf8Of(pack), bytes, error)) throw SimError(error);
  PackReading reading = ReadPack(bytes);
  if (reading.Refused()) throw SimError(RefusalMessage(reading.refusals, "nothing was tried"));
  packs.Try(bytes, std::move(reading));
  std::cout << "velomark-sim: trying the HUD pack " << Utf8Of(pack) << '\n';
}

int Serve(const EditorRequest& request) {
  EditorSession session(request.game.gameDir, request.game.module,
                        std::string("velomark-sim ") + VELOMARK_PRODUCT_VERSION);
  PackSession packs(session);
  if (!request.pack.empty()) TryPackFile(packs, request.pack);
  const std::string token = RandomHex128();  // known only to the page served
  std::unique_ptr<EditorApi> api;
  const uint16_t ownPort = FolderPort(session.Folder());
  const std::vector<uint16_t> ports = request.serving.port
                                          ? std::vector<uint16_t>{*request.serving.port}
                                          : std::vector<uint16_t>{ownPort, 0};
  ServeOnLoopback(
      ports, token,
      [&](uint16_t port) {
        api = std::make_unique<EditorApi>(session, packs, port, token);
        const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
        if (!request.serving.port && port != ownPort) {
          std::cout << "velomark-sim: this game folder's own port " << ownPort
                    << " is taken, so this page will not find the changes an earlier page of "
                       "the folder kept\n";
        }
        std::cout << "velomark-sim: editing " << Utf8Of(session.SettingsPath()) << '\n'
                  << "velomark-sim: the editor is at " << address
                  << " (press Ctrl+C here to stop it)" << std::endl;
        if (request.serving.openBrowser) OpenBrowser(address);
      },
      [&](const ApiRequest& call) { return api->Handle(call); });
  std::cout << "velomark-sim: editor stopped" << std::endl;
  return 0;
}

}  // namespace

int RunEditor(const EditorRequest& request) {
  try {
    return Serve(request);
  } catch (const std::exception& error) {
    std::cerr << "velomark-sim: " << error.what() << '\n';
  }
  return 2;
}
