// Save-file encode/decode cost for a typical player record (five skins, three accessories), in
// memory, plus the same through the real file functions (temporary file, fsync, rename).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "persistence/PlayerStuffData.h"

namespace {

quimbly::PlayerStuffData TypicalPlayer() {
  quimbly::PlayerStuffData d;
  d.leaves = 1234;
  d.gotBonusLeaves = true;
  d.gems = 56;
  d.experience = 78;
  d.bestRunScore = 910;
  d.activeSkinID = 7;
  d.availableSkins = std::vector<std::int32_t>{1, 3, 7, 12, 5};
  d.activeAccessoireID = 4;
  d.availableAccessoires = std::vector<std::int32_t>{2, 4, 9};
  return d;
}

void BM_SavePlayer(benchmark::State& state) {
  auto data = TypicalPlayer();
  for (auto _ : state) {
    auto bytes = quimbly::EncodePlayerStuffData(data);
    benchmark::DoNotOptimize(bytes.value.data());
  }
}
BENCHMARK(BM_SavePlayer);

void BM_LoadPlayer(benchmark::State& state) {
  auto bytes = quimbly::EncodePlayerStuffData(TypicalPlayer()).value;
  for (auto _ : state) {
    auto data = quimbly::DecodePlayerStuffData(bytes);
    benchmark::DoNotOptimize(data.value.leaves);
  }
}
BENCHMARK(BM_LoadPlayer);

std::filesystem::path BenchFile() {
  return std::filesystem::temp_directory_path() / "quimbly-bench-player.dat";
}

void BM_SavePlayerFile(benchmark::State& state) {
  auto data = TypicalPlayer();
  auto path = BenchFile();
  for (auto _ : state) benchmark::DoNotOptimize(quimbly::SavePlayerStuffData(path, data));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SavePlayerFile)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerFile(benchmark::State& state) {
  auto path = BenchFile();
  quimbly::SavePlayerStuffData(path, TypicalPlayer());
  for (auto _ : state) {
    auto loaded = quimbly::LoadPlayerStuffData(path);
    benchmark::DoNotOptimize(loaded.record.leaves);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadPlayerFile)->Unit(benchmark::kMicrosecond);

}  // namespace
