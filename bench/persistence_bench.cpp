// Save-file encode/decode cost for a typical player record (five skins, three accessories), in
// memory, plus the same through the real file functions (temporary file, fsync, rename), and
// beside .NET's BinaryFormatter on the same record run through Mono in the same run (when mcs and
// mono are installed): the ratio is the reference's time over ours (target >= 20).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/PlayerStuffData.h"

namespace {

// The codec benchmarks, the file benchmarks and the comparison with Mono use this one record, so
// their figures can be set side by side. The active IDs, 7 and 4, are both in their own lists of
// available ones.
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
    // The result is made and dropped inside the loop, so building and freeing its buffer counts as
    // part of a save.
    auto bytes = quimbly::EncodePlayerStuffData(data);
    benchmark::DoNotOptimize(bytes.value.data());
  }
}
BENCHMARK(BM_SavePlayer);

void BM_LoadPlayer(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  auto bytes = quimbly::EncodePlayerStuffData(TypicalPlayer()).value;
  for (auto _ : state) {
    auto data = quimbly::DecodePlayerStuffData(bytes);
    benchmark::DoNotOptimize(data.value.leaves);
  }
}
BENCHMARK(BM_LoadPlayer);

// Both file benchmarks use this path. Each deletes the file after its loop, and the load benchmark
// writes its own first, so neither depends on what the other left.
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

// Our own encode and decode of `data`, in ns per operation.
void OwnTimes(const quimbly::PlayerStuffData& data, double* saveNs, double* loadNs) {
  // The same count goes on the reference program's command line. The results are averages: 30 ms
  // for the whole loop gives 30,000,000 / 20000 = 1500 ns per operation.
  constexpr int COUNT = 20000;
  const auto bytes = quimbly::EncodePlayerStuffData(data).value;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < COUNT; ++i) benchmark::DoNotOptimize(quimbly::EncodePlayerStuffData(data).value.data());
  // One reading ends the encode loop and starts the decode loop, so no time falls between the two.
  auto mid = std::chrono::steady_clock::now();
  for (int i = 0; i < COUNT; ++i) benchmark::DoNotOptimize(quimbly::DecodePlayerStuffData(bytes).value.leaves);
  auto end = std::chrono::steady_clock::now();
  *saveNs = std::chrono::duration<double, std::nano>(mid - start).count() / COUNT;
  *loadNs = std::chrono::duration<double, std::nano>(end - mid).count() / COUNT;
}

// Runs `command` in a shell and returns what it printed. The result is empty if the command can't
// be started or exits with an error, so figures from a run that failed halfway are dropped and
// `Field` then yields 0.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), p)) out += buffer.data();
    if (pclose(p) != 0) out.clear();
  }
  return out;
}

// Reads the number after the first "name " in `text`. In "save_ns_per_op 1500.5" the name is 14
// characters long, so parsing starts at offset 15 and gives 1500.5. A missing name or text that is
// not a number gives 0, which the caller takes as no figure.
double Field(const std::string& text, const std::string& name) {
  const auto at = text.find(name + " ");
  return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + name.size() + 1);
}

void BM_PlayerAgainstReference(benchmark::State& state) {
  if (std::system("command -v mcs > /dev/null 2>&1 && command -v mono > /dev/null 2>&1") != 0) {
    state.SkipWithError("mcs and mono are not installed: no reference to compare with");
    return;
  }
  // The assembly must be named Quimbly for the type names in the stream to match.
  const auto dir = std::filesystem::temp_directory_path() / "quimbly-bench-reference";
  std::filesystem::create_directories(dir);
  const auto exe = dir / "Quimbly.exe", file = dir / "player.dat";
  // QUIMBLY_CSHARP_SOURCE is joined to the literals on either side at compile time, so the build
  // must define it as a quoted string.
  if (std::system(("mcs -nologo -nowarn:169,414,649 -out:\"" + exe.string() + "\" \"" QUIMBLY_CSHARP_SOURCE "\" > /dev/null 2>&1")
                      .c_str()) != 0) {
    state.SkipWithError("the reference program does not compile");
    return;
  }
  const auto data = TypicalPlayer();
  const auto bytes = quimbly::EncodePlayerStuffData(data).value;
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete before mono opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  double refSave = 0, refLoad = 0, ownSave = 0, ownLoad = 0;
  for (auto _ : state) {
    const std::string out = Output("mono \"" + exe.string() + "\" bench \"" + file.string() + "\" 20000");
    refSave = Field(out, "save_ns_per_op");
    refLoad = Field(out, "load_ns_per_op");
    OwnTimes(data, &ownSave, &ownLoad);
  }
  // Zero is what `Field` returns for a missing figure, so this also catches a mono run that
  // failed.
  if (refSave <= 0.0 || refLoad <= 0.0) {
    state.SkipWithError("the reference program gave no figures");
    return;
  }
  state.counters["reference_save_ns"] = refSave;
  state.counters["reference_load_ns"] = refLoad;
  state.counters["own_save_ns"] = ownSave;
  state.counters["own_load_ns"] = ownLoad;
  // Above 1 means ours is faster: 30000 ns against 1000 ns gives 30.
  state.counters["save_ratio"] = refSave / ownSave;
  state.counters["load_ratio"] = refLoad / ownLoad;
}
// One iteration is enough, since each of our figures already averages 20000 operations. The time
// printed by the framework also includes starting mono, so the counters hold the result.
BENCHMARK(BM_PlayerAgainstReference)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
