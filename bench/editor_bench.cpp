// One round trip of the layout editor without the browser and the socket: a preview request
// with one value changed goes in (the settings written, a fresh module loaded over them, the
// preview's game played, the frame composited and cut into pieces), its answer comes out, at
// 1920 × 1080 and at 3840 × 2160. The goal: under 30 ms at 1920 × 1080. Then the settings check
// alone, as the page asks for it once an edit has settled: its layout warnings load the module
// once more and play the preview's game to its state of everything at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "sim/base/private_temp.h"
#include "sim/editor/editor_api.h"
#include "sim/editor/editor_session.h"
#include "sim/editor/pack_session.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kPort = 8080;
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

ApiRequest PreviewRequest(int money, int64_t width, int64_t height) {
  ApiRequest request;
  request.method = "POST";
  request.target = "/api/preview";
  request.host = "127.0.0.1:8080";
  request.origin = "http://127.0.0.1:8080";
  request.token = kToken;
  request.contentType = "application/json";
  request.body = R"({"values": {"Money.fX": ")" + std::to_string(money) + R"("}, "screen": [)" +
                 std::to_string(width) + ", " + std::to_string(height) +
                 R"(], "moneyChange": 300, "game": {"health": 75,
      "armor": 50, "money": 12500, "weaponSlot": 4, "weaponType": 29, "clip": 30, "total": 120,
      "rightMouse": true, "wanted": 2}})";
  return request;
}

// A copy of the bundled game folder in the process's private folder, fresh for each run.
fs::path GameCopy() {
  static int copies = 0;
  std::string error;
  const fs::path folder = ProcessFolder(error);
  if (folder.empty()) throw std::runtime_error(error);
  const fs::path game = folder / ("bench-game-" + std::to_string(copies++));
  fs::copy(VELOMARK_ASSETS_DIR, game, fs::copy_options::recursive);
  return game;
}

void BM_EditRoundTrip(benchmark::State& state) {
  const fs::path game = GameCopy();
  {
    EditorSession session(game, VELOMARK_MODULE_PATH);
    PackSession packs(session);
    EditorApi api(session, packs, kPort, kToken);
    int money = 600;
    for (auto _ : state) {
      money = money == 600 ? 601 : 600;  // a new value every time
      const ApiResponse response =
          api.Handle(PreviewRequest(money, state.range(0), state.range(1)));
      if (response.status != 200) {
        state.SkipWithError(response.body.c_str());
        break;
      }
      benchmark::DoNotOptimize(response.body.data());
    }
  }
  fs::remove_all(game);
}
BENCHMARK(BM_EditRoundTrip)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond);

void BM_SettingsCheck(benchmark::State& state) {
  const fs::path game = GameCopy();
  {
    EditorSession session(game, VELOMARK_MODULE_PATH);
    int money = 600;
    for (auto _ : state) {
      money = money == 600 ? 601 : 600;  // a new value every time
      const SettingsCheck check =
          session.Check(session.EditedText({{"Money", "fX", std::to_string(money)}}));
      if (check.warnings != 0) {
        state.SkipWithError(check.problems.front().text.c_str());
        break;
      }
      benchmark::DoNotOptimize(check.problems.data());
    }
  }
  fs::remove_all(game);
}
BENCHMARK(BM_SettingsCheck)->Unit(benchmark::kMillisecond);

}  // namespace
