// HUD packs: reading a full pack (the bundled HUD with its preview, as an export makes it) and
// checking it in a private folder with the real plug-in, as the try view does before its first
// frame; and installing a full pack, which also keeps a backup, then undoing it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "sim/base/file_bytes.h"
#include "sim/base/scratch_folder.h"
#include "sim/base/utf8_path.h"
#include "sim/pack/installed_hud.h"
#include "sim/pack/pack_install.h"
#include "sim/pack/pack_reading.h"
#include "sim/pack/pack_trial.h"

namespace {

namespace fs = std::filesystem;

const GameTarget kBundled{VELOMARK_ASSETS_DIR, VELOMARK_MODULE_PATH};

std::vector<uint8_t> FullPack() { return WriteZip(InstalledHud(kBundled.gameDir)); }

void BM_ReadAndCheckFullPack(benchmark::State& state) {
  const std::vector<uint8_t> pack = FullPack();
  for (auto _ : state) {
    const PackReading reading = ReadPack(pack);
    const std::vector<ZipFileToWrite> chosen = ChosenFiles(reading, PackPart::kBoth);
    const StagedHud staged(kBundled.gameDir, chosen);
    benchmark::DoNotOptimize(TryStagedHud(staged, chosen, kBundled.module).check.errors);
  }
}
BENCHMARK(BM_ReadAndCheckFullPack)->Unit(benchmark::kMillisecond);

void BM_InstallFullPack(benchmark::State& state) {
  const ScratchFolder scratch("pack-bench");
  const fs::path game = scratch.Path() / "game";
  fs::copy(kBundled.gameDir, game, fs::copy_options::recursive);
  const fs::path pack = scratch.Path() / "full.zip";
  std::string error;
  if (!WriteFileAtomically(Utf8Of(pack), FullPack(), error)) state.SkipWithError(error.c_str());
  PackChoice choice;
  choice.pack = pack;
  for (auto _ : state) {
    InstallPack({game, kBundled.module}, choice);
    state.PauseTiming();
    UndoLastInstall(game);  // so that backups do not pile up
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstallFullPack)->Unit(benchmark::kMillisecond);

}  // namespace
