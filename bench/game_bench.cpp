// Whole frames of the real main scene as `quimbly --headless --bot` plays it: the bot steering,
// the game's logic and physics, and the drawing at 540 x 960 with the software renderer. Each
// benchmark plays 60 s of game (3600 frames) after the run has started and reports the median
// and 99th percentile frame, the heap allocations per frame (over all frames, and over the steady
// ones that make, free and draw nothing new), and the process's peak memory so far. `/1` plays on
// a dark level with rising water.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "platform/core/DataFolder.h"
#include "common/TutorialDone.h"
#include "bot/HeadlessPlay.h"
#include "common/AllocationCounter.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace {

void BM_GameFrameSoftware(benchmark::State& state) {
  engine::DataFolder::SetOverride(std::filesystem::path(QUIMBLY_BINARY_DIR) / "bench-data" / "game");
  quimbly::test::MarkTutorialDone();  // frames of a normal run, not of the tutorial
  quimbly::bot::HeadlessPlay play(1);
  if (!play.ok() || !play.PlayUntilRunning()) {
    state.SkipWithError("the main scene did not start");
    return;
  }
  if (state.range(0) == 1) play.DarkenAndFlood();
  play.Tick(60);  // the darkness has faded in; pictures of the first frames are cached
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(state.max_iterations));
  const long allocationsBefore = engine::test::AllocationCount();
  long steadyFrames = 0, steadyAllocations = 0;
  for (auto _ : state) {
    const auto changes = play.scene().objectChanges();
    const auto made = play.device().textures().made();
    const long before = engine::test::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    play.Tick();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (play.scene().objectChanges() == changes && play.device().textures().made() == made) {
      ++steadyFrames;
      steadyAllocations += engine::test::AllocationCount() - before;
    }
  }
  const long allocations = engine::test::AllocationCount() - allocationsBefore;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(ms.size());
  state.counters["allocs_per_steady_frame"] =
      steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_GameFrameSoftware)->Arg(0)->Arg(1)->Iterations(3600)->Unit(benchmark::kMillisecond);

}  // namespace
