// Reading the skin and accessory catalogues, part of every start-up (the first frame must be on
// screen within half a second). "cold_ms" is the first load of the process, when every picture's
// size is read from its file; the timed loop is a reload with those sizes known.
#include <chrono>

#include <benchmark/benchmark.h>

#include "cosmetics/CosmeticCatalogues.h"
#include "platform/core/DataFolder.h"

namespace {

void BM_LoadCosmeticCatalogues(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  quimbly::CosmeticCatalogues first = quimbly::CosmeticCatalogues::Load(engine::AssetsFolder::Path());
  const double coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!first) state.SkipWithError(first.Message().c_str());
  for (auto _ : state) {
    quimbly::CosmeticCatalogues c = quimbly::CosmeticCatalogues::Load(engine::AssetsFolder::Path());
    benchmark::DoNotOptimize(c.skinsLibrary.skins.data());
  }
  state.counters["cold_ms"] = coldMs;
}
BENCHMARK(BM_LoadCosmeticCatalogues)->Unit(benchmark::kMillisecond);

}  // namespace
