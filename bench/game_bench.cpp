// Whole frames of the real main scene as `quimbly --headless --bot` plays it: the bot steering,
// the game's logic and physics, and the drawing at 540 x 960 with the software renderer. Each
// benchmark plays 60 s of game (3600 frames) after the run has started and reports the median
// and 99th percentile frame, the heap allocations per frame (over all frames, and over the steady
// ones that make, free and draw nothing new), and the process's peak memory so far. `/1` plays on
// a dark level with rising water. `BM_GameFrameWindow` plays the same in a window on the GL.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "platform/core/DataFolder.h"
#include "platform/core/HeapSettings.h"
#include "common/TutorialDone.h"
#include "bot/HeadlessPlay.h"
#include "common/AllocationCounter.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace {

// Frames of a normal run, not of the tutorial, with saves in a folder of the benchmark's own,
// and the heap set up as the game sets it.
void UseBenchmarkDataFolder() {
  engine::ReturnLargeBlocksToTheSystem();
  engine::DataFolder::SetOverride(std::filesystem::path(QUIMBLY_BINARY_DIR) / "bench-data" / "game");
  quimbly::test::MarkTutorialDone();
}

// Plays the benchmark's frames on `play` and reports the figures; `present` shows each frame
// (a window's swap), whose cost belongs to the frame.
void PlayFrames(benchmark::State& state, quimbly::bot::HeadlessPlay& play, bool present) {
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
    if (present) play.device().Present();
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

void BM_GameFrameSoftware(benchmark::State& state) {
  UseBenchmarkDataFolder();
  quimbly::bot::HeadlessPlay play(1);
  PlayFrames(state, play, false);
}
BENCHMARK(BM_GameFrameSoftware)->Arg(0)->Arg(1)->Iterations(3600)->Unit(benchmark::kMillisecond);

// The same frames in the window build: a 540 x 960 window on the display's GL (vsync off, so
// nothing waits for the screen), each frame presented. Needs a display (DISPLAY); under Xvfb the
// GL is Mesa's llvmpipe, drawing on the CPU's cores.
void BM_GameFrameWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (set DISPLAY, e.g. to an Xvfb server)");
    return;
  }
  engine::WindowOptions options;
  options.vsync = false;
  std::string error;
  auto window = engine::Window::Create(options, &error);
  if (!window || window->device().isSoftware()) {
    state.SkipWithError(window ? "no GL renderer on this display" : ("no window: " + error).c_str());
    return;
  }
  UseBenchmarkDataFolder();
  {
    quimbly::bot::HeadlessPlay play(1, window->sharedDevice());
    PlayFrames(state, play, true);
  }
}
BENCHMARK(BM_GameFrameWindow)->Arg(0)->Arg(1)->Iterations(1800)->Unit(benchmark::kMillisecond);

}  // namespace
