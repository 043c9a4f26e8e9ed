/*
 * Gives each test a small scene that it drives by hand. The constructor sets up the seed, the
 * clock and the systems and then calls Build, which leaves the GameManager's object inactive, so a
 * test can still change fields or the tutorial state. Launch wakes the manager and runs one frame,
 * StartRun takes the new worm into play, and from there time moves only through Step and
 * StepSeconds. The helpers ask the manager for its worm on each call, because a reset replaces it.
 * Touch helpers turn world points into screen points through the scene's own camera.
 */
#pragma once
// A headless game-flow scene: fixed 0.02 s frames (one physics step each), a fixed seed, the
// manual local clock, and a GameManager wired to a camera, HUD, message queue, wallet and a worm
// built from the real worm components. Tests change fields between Build() and Launch().
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "audio/AudioManager.h"
#include "audio/Vibration.h"
#include "game_flow/GameManager.h"
#include "game_flow/TutorialManager.h"
#include "game_flow/WormSkeletonMemorials.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "progress/PlayerStuff.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/Messages.h"
#include "worm/CameraController.h"
#include "worm/SpringBone.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"

namespace quimbly::test {

class GameFlowTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;

  GameFlowTest() {
    engine::Random::InitState(12345);
    engine::LocalClock::Install(&clock);
    Vibration::ClearPulses();
    MarkTutorialDone();  // tutorial cases start as a fresh install themselves
    scene.AddSystem<engine::TweenSystem>();
    input = scene.AddSystem<engine::InputSystem>();
    Build();
  }
  // The installed clock is the address of a member. This body runs before the members are
  // destroyed, so the global pointer is cleared while the clock still exists.
  ~GameFlowTest() override { engine::LocalClock::Install(nullptr); }

  void Build() {
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0.0f, -5.0f, -10.0f});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 10.0f;
    cameraController = cameraObject->AddComponent<CameraController>();

    player = scene.CreateGameObject("PlayerStuff")->AddComponent<PlayerStuff>();
    audio = scene.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    messages = scene.CreateGameObject("Messages")->AddComponent<Messages>();
    gameScreen = scene.CreateGameObject("GameScreen")->AddComponent<GameScreen>();
    gameScreen->messages = messages;
    gameOverScreen = scene.CreateGameObject("GameOverScreen")->AddComponent<GameOverScreen>();
    gameOverScreen->SetEnabled(false);  // no keyboard in tests
    title = scene.CreateGameObject("WormWholeTitle");
    rock = scene.CreateGameObject("StartBottomRock");

    managerObject = scene.CreateGameObject("GameManager");
    // Switched off before the components are added, so that their creation waits for Launch.
    managerObject->SetActive(false);
    tutorial = managerObject->AddComponent<TutorialManager>();
    manager = managerObject->AddComponent<GameManager>();
    memorials = managerObject->AddComponent<WormSkeletonMemorials>();
    manager->wormTemplate = WormTemplate();
    manager->spawnPoint = scene.CreateGameObject("SpawnPoint");
    // The listeners subscribe while the manager is still inactive, so they are already in place
    // for what its creation raises in Launch.
    cameraController->SubscribeTo(*manager);
    memorials->SubscribeTo(*manager);
    gameScreen->SubscribeTo(*manager);
    gameOverScreen->SubscribeTo(*manager);
    messages->SubscribeTo(*manager);
    manager->wormWholeTitle = title;
    manager->startBottomRock = rock;
  }

  // Returns a recipe, not a worm: the lambda adds the components to whatever root it is given. The
  // node count is captured by value, so the template stays valid after this call returns.
  static engine::Template WormTemplate(int nodesCount = 5) {
    return {"Worm", [nodesCount](engine::GameObject& root) {
              root.AddComponent<SpringManager>();
              root.AddComponent<WormMeshGenerator>()->nodesCount = nodesCount;
              root.AddComponent<WormMovement>();
              root.AddComponent<WormController>();
            }};
  }

  // GameManager's creation runs when its object is activated; then one frame.
  void Launch() {
    managerObject->SetActive(true);
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }
  // The added half rounds to the nearest frame: 1.4 s gives 70 frames even if the float quotient
  // comes out slightly below 70, where a plain cast would drop one.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }

  // From the start screen through the worm's crawl-in: the worm can be steered afterwards.
  void StartRun() {
    manager->StartGame();
    StepSeconds(1.4f);
  }

  // Looked up anew on each call; a pointer kept across ResetGame would still name the old worm.
  // The helpers below use the result unchecked, so they need a Launch first.
  WormController* worm() const { return WormOf(*manager); }
  WormMovement* movement() const { return worm()->GetWormMovement(); }
  WormMeshGenerator* body() const { return worm()->GetWormMeshGenerator(); }
  int BoneCount() const { return static_cast<int>(body()->SpringBones().size()); }
  glm::vec3 WormPosition() const { return worm()->transform().position(); }

  // Counts whole-text matches, so markup such as a line break tag must be part of the argument.
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& m : messages->ShownMessages()) n += m == text;
    return n;
  }

  // Finger control in world coordinates.
  void TouchDown(glm::vec3 world) { input->InjectTouch(0, engine::TouchPhase::Began, ToScreen(world)); }
  void TouchMove(glm::vec3 world) { input->InjectTouch(0, engine::TouchPhase::Moved, ToScreen(world)); }
  // Lifts the finger at the point of the last TouchDown or TouchMove, since the end of a touch
  // takes no position of its own.
  void TouchUp() { input->InjectTouch(0, engine::TouchPhase::Ended, lastTouch); }
  // Uses the camera as it stands now: once the camera has moved, the same world point gives
  // another screen point.
  glm::vec2 ToScreen(glm::vec3 world) {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    lastTouch = {s.x, s.y};
    return lastTouch;
  }

  // Declared before the scene, so it is destroyed after it.
  engine::TestClock clock;
  engine::Scene scene;
  engine::InputSystem* input = nullptr;
  engine::Camera* camera = nullptr;
  CameraController* cameraController = nullptr;
  PlayerStuff* player = nullptr;
  AudioManager* audio = nullptr;
  Messages* messages = nullptr;
  GameScreen* gameScreen = nullptr;
  GameOverScreen* gameOverScreen = nullptr;
  WormSkeletonMemorials* memorials = nullptr;
  engine::GameObject* title = nullptr;
  engine::GameObject* rock = nullptr;
  engine::GameObject* managerObject = nullptr;
  GameManager* manager = nullptr;
  TutorialManager* tutorial = nullptr;
  glm::vec2 lastTouch{0.0f};
};

}  // namespace quimbly::test
