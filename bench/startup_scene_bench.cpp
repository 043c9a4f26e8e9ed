// A fresh install's start: from launch to the first frame of the start-up scene (the intro comic),
// as a process; and the change of scene at the comic's end (the comic goes, the main scene is
// built), the one long frame a first launch has.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "common/TutorialDone.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Scene.h"
#include "platform/device/SceneRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "scene/MainScene.h"
#include "scene/StartupScene.h"

namespace {

const std::filesystem::path PROGRAM = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bin" / "quimbly";

void BM_FreshInstallToFirstFrame(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quimbly-bench-fresh-install";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string command = "\"" + PROGRAM.string() + "\" --headless --offline --draw --frames 1 --seed 1 " +
                              "--log-level off --data-dir \"" + (dir / "data").string() + "\" > /dev/null 2>&1";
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
BENCHMARK(BM_FreshInstallToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ComicToMainSceneSwap(benchmark::State& state) {
  engine::DataFolder::SetOverride(std::filesystem::path(QUIMBLY_BINARY_DIR) / "bench-data" / "startup-scene");
  quimbly::test::StartAsFreshInstall();
  engine::SceneRegistry registry;
  registry.SetSceneSetup([](engine::Scene& scene) {
    scene.AddSystem<engine::InputSystem>();
    scene.AddSystem<engine::TweenSystem>();
    scene.AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(scene);
  });
  registry.Register(quimbly::STARTUP_SCENE, [](engine::Scene& scene) { quimbly::BuildStartupScene(scene); });
  registry.Register("MainScene", [](engine::Scene& scene) { quimbly::BuildMainScene(scene); });
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<engine::Scene> scene = registry.CreateScene(quimbly::STARTUP_SCENE);
    scene->Tick(1.0f / 60.0f);
    registry.LoadSceneAsync("MainScene");
    registry.Poll();
    state.ResumeTiming();
    if (!registry.SwapAtFrameBoundary(scene)) {
      state.SkipWithError("the main scene did not replace the comic");
      break;
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ComicToMainSceneSwap)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
