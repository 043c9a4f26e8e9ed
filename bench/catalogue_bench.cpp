// The level catalogue's costs: reading levels.json with every module map and checking it (part
// of the game's start-up), and the weighted module draw the spawner makes at each module's middle.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "level/Level.h"
#include "level/LevelCatalogue.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Random.h"

namespace {

using namespace quimbly;

void BM_CatalogueLoad(benchmark::State& state) {
  for (auto _ : state) {
    CatalogueResult result = quimbly::LevelCatalogue::Load(QUIMBLY_ASSETS_DIR, false);
    if (!result) state.SkipWithError(result.Message().c_str());
    benchmark::DoNotOptimize(result.container);
  }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

// With the looks' sprites, whose sizes the engine learns by reading each picture once per run:
// one iteration, and run alone (--benchmark_filter=WithVisuals), shows the cold start-up cost.
void BM_CatalogueLoadWithVisuals(benchmark::State& state) {
  engine::AssetsFolder::SetOverride(QUIMBLY_ASSETS_DIR);
  for (auto _ : state) {
    CatalogueResult result = quimbly::LevelCatalogue::Load(QUIMBLY_ASSETS_DIR, true);
    if (!result) state.SkipWithError(result.Message().c_str());
    benchmark::DoNotOptimize(result.container);
  }
}
BENCHMARK(BM_CatalogueLoadWithVisuals)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ModuleDrawExcluding(benchmark::State& state) {
  Level level;
  for (int i = 0; i < 5; ++i) {
    ModuleEntry e;
    e.moduleID = "module_" + std::to_string(i);
    e.chanceToEncounter = 10 + 5 * i;
    e.levelModule = {e.moduleID, [](engine::GameObject&) {}};
    level.levelModules.push_back(e);
  }
  const std::vector<std::string> used = {"module_1", "module_3", "module_4"};
  engine::Random::InitState(7);
  for (auto _ : state) benchmark::DoNotOptimize(&level.GetRandomLevelModuleExcluding(used, false));
}
BENCHMARK(BM_ModuleDrawExcluding);

}  // namespace
