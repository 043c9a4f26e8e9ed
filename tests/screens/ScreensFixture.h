#pragma once
// The in-run screens as the main scene builds them (BuildScreens), around a GameManager with a
// worm of the real worm components, the real inventory on a fresh data folder, an advertising
// controller on the fake SDK, fixed 0.02 s frames and a 1080 x 1920 screen (canvas units are
// pixels). No drawing: the screenshot tests draw the whole main scene.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "audio/AudioManager.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameManager.h"
#include "game_flow/ScreensInitializator.h"
#include "game_flow/TutorialManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/PlayerStuff.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/MessagePopupController.h"
#include "screens/Messages.h"
#include "screens/ScreensBuilder.h"
#include "screens/TopPanelScreen.h"
#include "services/AdsController.h"
#include "worm/CameraController.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"

namespace quimbly::test {

class ScreensTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;
  static constexpr const char* AD_UNIT = "test-unit";

  ScreensTest() {
    engine::Random::InitState(777);
    engine::Screen::SetFallbackSize({1080, 1920});
    folder = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "screens" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    engine::DataFolder::SetOverride(folder);
    MarkTutorialDone();  // tutorial cases start as a fresh install themselves
    fakes = engine::InstallFakeDevices();
    scene.MakeActive();
    scene.AddSystem<engine::TweenSystem>();
    input = scene.AddSystem<engine::InputSystem>();
    Build();
  }
  ~ScreensTest() override {
    engine::Screen::SetSafeAreaOverride({});
    engine::Devices::Reset();
    engine::DataFolder::ClearOverride();
  }

  void Build() {
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0.0f, -5.0f, -10.0f});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 10.0f;
    auto* cameraController = cameraObject->AddComponent<CameraController>();

    player = scene.CreateGameObject("PlayerStuff")->AddComponent<PlayerStuff>();
    audio = scene.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    messages = scene.CreateGameObject("Messages")->AddComponent<Messages>();
    engine::GameObject* adsObject = scene.CreateGameObject("AdsController");
    adsObject->SetActive(false);
    ads = adsObject->AddComponent<AdsController>();
    ads->rewardedAdUnitId = AD_UNIT;
    adsObject->SetActive(true);

    managerObject = scene.CreateGameObject("GameManager");
    managerObject->SetActive(false);
    tutorial = managerObject->AddComponent<TutorialManager>();
    manager = managerObject->AddComponent<GameManager>();
    manager->wormTemplate = WormTemplate();
    manager->spawnPoint = scene.CreateGameObject("SpawnPoint");
    cameraController->SubscribeTo(*manager);
    manager->wormWholeTitle = scene.CreateGameObject("WormWholeTitle");
    manager->startBottomRock = scene.CreateGameObject("StartBottomRock");
    screens = BuildScreens(scene, *manager, *messages);
    hud = screens.gameScreen;
    gameOver = screens.gameOverScreen;
    popup = screens.messagePopupController;
    topPanel = screens.topPanelScreen;
  }

  static engine::Template WormTemplate() {
    return {"Worm", [](engine::GameObject& root) {
              root.AddComponent<SpringManager>();
              root.AddComponent<WormMeshGenerator>()->nodesCount = 5;
              root.AddComponent<WormMovement>();
              root.AddComponent<WormController>();
            }};
  }

  // GameManager's creation, then the screens initializer (as the main scene orders them).
  void Launch() {
    managerObject->SetActive(true);
    engine::GameObject* initializerObject = scene.CreateGameObject("ScreensInitializator");
    initializerObject->SetActive(false);
    screens.AddTo(*initializerObject->AddComponent<ScreensInitializator>());
    initializerObject->SetActive(true);
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }

  void StartRun() {
    manager->StartGame();
    StepSeconds(1.4f);
  }
  // Dies and waits for the game-over panel to lay its buttons out.
  void DieAndWaitForLayout() {
    StepSeconds(0.2f);  // past the short grace of a segment grown from a meal
    worm()->Die(false);
    StepSeconds(GameOverScreen::DEATH_MOMENT + 0.6f);
  }
  // The video is ready in the fake SDK (loaded after the controller started it).
  void VideoReady() {
    fakes.ads->RaiseInitialized();
    fakes.ads->ready = true;
    fakes.ads->RaiseLoaded(AD_UNIT);
  }

  WormController* worm() const { return WormOf(*manager); }
  GameManager::GameState state() const { return manager->CurrentGameState(); }
  static std::string Text(const engine::Handle<engine::ui::TextLabel>& label) {
    return label ? label->text() : std::string("<none>");
  }
  static bool Shown(const engine::Handle<engine::ui::Button>& button) {
    return button && button->gameObject().activeInHierarchy();
  }
  static bool Usable(const engine::Handle<engine::ui::Button>& button) {
    return Shown(button) && button->IsInteractable();
  }
  // A worm's meal: an object the controller can destroy.
  void Feed(int weight) { worm()->Eat(scene.CreateGameObject("Leaf"), weight); }
  int CountPlayed(const std::string& key) const {
    int n = 0;
    for (const auto& k : audio->PlayedKeys()) n += k == key;
    return n;
  }

  std::filesystem::path folder;
  engine::FakeDevices fakes;
  engine::Scene scene;
  engine::InputSystem* input = nullptr;
  engine::Camera* camera = nullptr;
  PlayerStuff* player = nullptr;
  AudioManager* audio = nullptr;
  Messages* messages = nullptr;
  AdsController* ads = nullptr;
  engine::GameObject* managerObject = nullptr;
  TutorialManager* tutorial = nullptr;
  GameManager* manager = nullptr;
  ScreensSet screens;
  GameScreen* hud = nullptr;
  GameOverScreen* gameOver = nullptr;
  MessagePopupController* popup = nullptr;
  TopPanelScreen* topPanel = nullptr;
};

}  // namespace quimbly::test
