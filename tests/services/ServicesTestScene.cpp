/*
 * Builds the small world that the service tests run in and moves its time forward. The constructor
 * sets up the storage and the fake devices first and the game objects after them, so the objects
 * wake with both in place. Tests then add the service they examine and advance it by frames or by
 * seconds. The destructor takes back the device layer and the data folder, which are shared by the
 * whole process. The phone screen is separate and also serves scenes without the fixture.
 */
#include "ServicesTestScene.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "game_flow/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Preferences.h"
#include "platform/device/DeviceSystem.h"
#include "platform/device/Devices.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "screens/Messages.h"
#include "services/AdsController.h"

namespace quimbly::test {

namespace fs = std::filesystem;

std::shared_ptr<engine::RenderDevice> DrawPhoneScreen(engine::Scene& scene) {
  std::shared_ptr<engine::RenderDevice> device = engine::RenderDevice::CreateOffscreen(540, 960);
  // Leaves the scene untouched when no offscreen device can be made; the caller has to test the
  // result.
  if (!device) return device;
  scene.AddSystem<engine::RenderSystem>(device);
  engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 10.0f;
  camera->backgroundColor = {0.36f, 0.24f, 0.16f, 1.0f};
  return device;
}

ServicesTestScene::ServicesTestScene() {
  folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" /
           ("services-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Emptied before the preferences are loaded, so values saved by an earlier run cannot reach this
  // one.
  fs::remove_all(folder);
  engine::DataFolder::SetOverride(folder);
  engine::Preferences::Load();
  devices = engine::InstallFakeDevices();
  engine::DeviceSystem::For(scene);

  engine::GameObject* soundObject = scene.CreateGameObject("SoundManager");
  // Kept inactive until both mixers are set, so the component does not wake without them.
  soundObject->SetActive(false);
  sound = soundObject->AddComponent<SoundManager>();
  sound->baseMixer = std::make_shared<engine::AudioMixer>("baseMixer");
  sound->inGameMixer = std::make_shared<engine::AudioMixer>("inGameMixer");
  soundObject->SetActive(true);

  messages = scene.CreateGameObject("Messages")->AddComponent<Messages>();
  engine::GameObject* managerObject = scene.CreateGameObject("GameManager");
  managerObject->SetActive(false);
  manager = managerObject->AddComponent<GameManager>();
  // Subscribed while the manager is still inactive, so that nothing it raises on waking is missed.
  messages->SubscribeTo(*manager);
  managerObject->SetActive(true);
}

ServicesTestScene::~ServicesTestScene() {
  engine::Devices::Reset();
  engine::DataFolder::ClearOverride();
}

AdsController* ServicesTestScene::AddAdsController() {
  auto* ads = scene.CreateGameObject("AdsController")->AddComponent<AdsController>();
  ads->sdkKey = SDK_KEY;
  ads->rewardedAdUnitId = AD_UNIT;
  messages->SubscribeTo(*ads);
  return ads;
}

AdsController* ServicesTestScene::StartedAdsWithVideo() {
  AdsController* ads = AddAdsController();
  // The controller starts in this frame; the SDK's answers are raised after it, initialization
  // before the loaded video.
  Step();
  devices.ads->RaiseInitialized();
  devices.ads->RaiseLoaded(AD_UNIT);
  return ads;
}

void ServicesTestScene::Step(int frames) {
  for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
}

void ServicesTestScene::StepSeconds(float seconds, float frame) {
  // Rounded because a float quotient can land just under a whole number, and a plain cast would
  // then lose a frame: 4.8 s at 0.02 s must give 240.
  const int frames = static_cast<int>(std::lround(seconds / frame));
  for (int i = 0; i < frames; ++i) scene.Tick(frame);
}

}  // namespace quimbly::test
