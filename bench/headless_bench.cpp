// The headless program as a process: a minute of bot play, start-up and exit included, with the
// simulation alone timed by the program's own report. Headless runs draw nothing unless a picture
// is asked for, so these are the figures of the balance report's sessions and of the end-to-end
// tests. Targets: the whole minute in <= 0.5 s of wall time, the frames >= 200x real time.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path PROGRAM = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bin" / "quimbly";

void BM_HeadlessBotMinute(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quimbly-bench-headless";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path report = dir / "report.json";
  const std::string command = "\"" + PROGRAM.string() + "\" --headless --offline --tutorial-done --bot --seconds 60 --seed 1 " +
                              "--log-level off --data-dir \"" + (dir / "data").string() + "\" --report \"" +
                              report.string() + "\" > /dev/null 2>&1";
  double speedUp = 0.0, frameMs = 0.0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir / "data");  // every run starts as a first launch
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError("the program failed (is it built? bench builds it in build/bench/bin)");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
      state.SkipWithError("no report");
      break;
    }
    speedUp = j.value("speedUp", 0.0);
    frameMs = j["frameMs"].value("median", 0.0);
  }
  state.counters["speedUp"] = speedUp;          // game time over the frames' wall time
  state.counters["frameMsMedian"] = frameMs;
}
BENCHMARK(BM_HeadlessBotMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
