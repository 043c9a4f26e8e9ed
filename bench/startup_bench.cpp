// Start-up as a process: from launch to the first frame drawn, headless, with a warm disk (the
// first run of the loop warms it) and an empty data folder (a first launch past the tutorial, so the
// main scene; a fresh install's start-up scene is in startup_scene_bench). The program exits
// right after that frame, so the figure also holds the exit: it bounds the first frame from
// above. Target: <= 200 ms in a release build.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "ProgramStart.h"

namespace {

const std::filesystem::path PROGRAM = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bin" / "quimbly";

void BM_StartUpToFirstFrame(benchmark::State& state) {
  quimbly::bench::TimeProgramToFirstFrame(state, "quimbly-bench-startup", "--tutorial-done");
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

namespace quimbly::bench {

void TimeProgramToFirstFrame(benchmark::State& state, const char* folder, const char* options) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string command = "\"" + PROGRAM.string() + "\" --headless --offline --draw --frames 1 --seed 1 " +
                              "--log-level off " + options + " --data-dir \"" + (dir / "data").string() +
                              "\" > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {  // warms the disk cache
    state.SkipWithError("the program failed (is it built? bench builds it in build/bench/bin)");
    return;
  }
  for (auto _ : state) {
    std::filesystem::remove_all(dir / "data");
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

}  // namespace quimbly::bench
