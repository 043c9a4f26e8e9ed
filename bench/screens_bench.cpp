// The in-run screens: one frame of a run with the HUD up and captions shouting one after another
// (layout of the whole canvas, the popup's tweens, the counters' events), without drawing (the
// interface benchmarks draw). Compare with the 16.7 ms of a frame.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "common/TutorialDone.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/ScreensInitializator.h"
#include "game_flow/TutorialManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "progress/PlayerStuff.h"
#include "screens/Messages.h"
#include "screens/ScreensBuilder.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"

namespace {

// Sets up a scene with the managers, the screens and a worm template, starts a game and lets it
// settle, then times one Tick per iteration. The setup sits before the state loop, so it stays out
// of the figure, and the loop keeps to one scene, so the run carries on from frame to frame. Score
// points and captions are fed in by frame count, not by the clock, so the work does not depend on
// the machine's speed.
constexpr float FRAME = 1.0f / 60.0f;

void BM_ScreensRunFrame(benchmark::State& state) {
  engine::DataFolder::SetOverride(std::filesystem::path(QUIMBLY_BINARY_DIR) / "bench-data" / "screens");
  quimbly::test::MarkTutorialDone();  // a normal run
  {
    // The inner block destroys the scene before ClearOverride, so whatever it does on its way out
    // still happens with the bench's own data folder set.
    engine::Scene scene;
    scene.MakeActive();
    scene.AddSystem<engine::TweenSystem>();
    scene.AddSystem<engine::InputSystem>();
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = 10.0f;
    scene.CreateGameObject("PlayerStuff")->AddComponent<quimbly::PlayerStuff>();
    scene.CreateGameObject("AudioManager")->AddComponent<quimbly::AudioManager>();
    auto* messages = scene.CreateGameObject("Messages")->AddComponent<quimbly::Messages>();
    engine::GameObject* managerObject = scene.CreateGameObject("GameManager");
    // Held inactive until the worm template is set and BuildScreens has been given the manager;
    // activate it only after both.
    managerObject->SetActive(false);
    managerObject->AddComponent<quimbly::TutorialManager>();
    auto* manager = managerObject->AddComponent<quimbly::GameManager>();
    manager->wormTemplate = {"Worm", [](engine::GameObject& root) {
                               root.AddComponent<quimbly::SpringManager>();
                               root.AddComponent<quimbly::WormMeshGenerator>();
                               root.AddComponent<quimbly::WormMovement>();
                               root.AddComponent<quimbly::WormController>();
                             }};
    const quimbly::ScreensSet screens = quimbly::BuildScreens(scene, *manager, *messages);
    managerObject->SetActive(true);
    engine::GameObject* initializer = scene.CreateGameObject("ScreensInitializator");
    initializer->SetActive(false);
    screens.AddTo(*initializer->AddComponent<quimbly::ScreensInitializator>());
    initializer->SetActive(true);
    manager->StartGame();
    // 90 ticks are 1.5 seconds of game time, run untimed so that the opening of the game is not
    // measured.
    for (int i = 0; i < 90; ++i) scene.Tick(FRAME);

    long frame = 0;
    for (auto _ : state) {
      if (frame % 60 == 0) messages->ShowBestRunMessage();  // a caption always on its way
      // Six points per second of game time; on frames 0, 60 and 120 the point and the caption fall
      // in the same tick.
      if (frame % 10 == 0) manager->AddScorePoint();
      scene.Tick(FRAME);
      ++frame;
    }
  }
  engine::DataFolder::ClearOverride();
}
BENCHMARK(BM_ScreensRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
