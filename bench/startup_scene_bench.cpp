// A fresh install's start: from launch to the first frame of the start-up scene (the intro comic),
// as a process; and the change of scene at the comic's end (the comic goes, the main scene is
// built), the one long frame a first launch has.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "ProgramStart.h"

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

void BM_FreshInstallToFirstFrame(benchmark::State& state) {
  quimbly::bench::TimeProgramToFirstFrame(state, "quimbly-bench-fresh-install", "");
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
