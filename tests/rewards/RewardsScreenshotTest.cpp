// The reward screens in the real main scene, drawn headless through the real render and
// interface systems in the default window (540 x 960): a level end whose tail fills the scale
// and wins a chest, the chest screen opening it, and the super ruby. The pictures go to
// build/screenshots/rewards/ for a person to look at; the checks catch a screen that failed to
// draw its scale, its chests or its ruby.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "common/DailyGiftCollected.h"
#include "common/StartScreenPlay.h"
#include "common/PixelCount.h"
#include "game_flow/GameManager.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "rewards/BonusChestScreen.h"
#include "rewards/SuperRubyScreen.h"
#include "rewards/TailScaleScreen.h"
#include "rewards/WormRawImageTail.h"
#include "rewards/WormScaleController.h"
#include "scene/MainScene.h"
#include "screens/GameScreen.h"
#include "services/AdsController.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"
#include "common/Screenshots.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using GS = GameManager::GameState;

class RewardsScreenshotTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 15.0f;  // the software renderer is the slow part

  RewardsScreenshotTest() {
    engine::Random::InitState(4242);
    engine::RegisterRenderAnimationBindings();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path data = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "rewards-shots" / name;
    fs::remove_all(data);
    engine::DataFolder::SetOverride(data);
    MarkTodaysDailyGiftCollected();  // the gift popup would cover the start screen
    fakes = engine::InstallFakeDevices();
    device = engine::RenderDevice::CreateOffscreen(540, 960);
    scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::RenderSystem>(device);
    input = scene->AddSystem<engine::InputSystem>();
    input->SetWindowSize(540, 960);
    input->SetViewport(0, 0, 540, 960);
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(*scene);
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    built = BuildMainScene(*scene);
    manager = GameManager::Instance();
    Step(5);
  }
  ~RewardsScreenshotTest() override {
    scene.reset();
    engine::Devices::Reset();
    engine::DataFolder::ClearOverride();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(FRAME);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }
  WormController* worm() const { return WormOf(*manager); }

  // A run with a worm grown by `meals` leaves of 3 points (a segment each).
  void StartRun(int meals) {
    input->InjectTap(0, PlayButtonPoint(*scene));
    StepSeconds(1.6f + START_FADE_SECONDS);
    ASSERT_EQ(manager->CurrentGameState(), GS::Game);
    for (int i = 0; i < meals; ++i) {
      worm()->Eat(scene->CreateGameObject("Leaf"), 3);
      StepSeconds(0.4f);
    }
  }
  // The level end as the safe module makes it: the worm stops and sheds its tail.
  void EndLevel() {
    manager->SetGameState(GS::SafeSpot);
    GameScreen::Instance()->HideElements();
    worm()->ShedTail();
  }
  bool WaitForState(GS wanted, float seconds = 8.0f) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME) && manager->CurrentGameState() != wanted; ++i) Step();
    return manager->CurrentGameState() == wanted;
  }
  void VideoReady() {
    fakes.ads->RaiseInitialized();
    fakes.ads->ready = true;
    fakes.ads->RaiseLoaded(AdsController::Instance()->RewardID());
  }

  void Shot(const std::string& name) {
    SaveScreenshot(device->ReadContent(), "rewards", name);
  }
  template <class Pred>
  static int Count(const engine::Image& image, float x0, float y0, float x1, float y1, Pred pred) {
    return CountPixels(image, x0, y0, x1, y1, pred);
  }
  static bool Pink(glm::vec4 c) { return c.r > 0.8f && c.g < 0.5f && c.b > 0.4f; }   // gems
  static bool Wood(glm::vec4 c) { return c.r > 0.55f && c.r < 0.85f && c.g > 0.35f && c.g < 0.6f && c.b < 0.35f; }
  static bool Ruby(glm::vec4 c) { return c.r > 0.6f && c.g < 0.25f && c.b < 0.35f; }  // the big ruby

  engine::FakeDevices fakes;
  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  engine::InputSystem* input = nullptr;
  GameManager* manager = nullptr;
  engine::Result<void> built;
};

TEST_F(RewardsScreenshotTest, TwoLevelEndsFillTheScaleAndTheChestOpens) {
  ASSERT_EQ(built.error, "");
  VideoReady();
  StartRun(12);
  EndLevel();
  ASSERT_TRUE(WaitForState(GS::TailScale));
  StepSeconds(0.6f);
  Shot("tail_scale_sliding.png");
  auto* screen = scene->FindObjectOfType<TailScaleScreen>();
  ASSERT_NE(screen, nullptr);
  StepSeconds(2.0f);
  ASSERT_TRUE(screen->VideoOffered());
  Shot("tail_scale_video_offer.png");
  screen->OnClickIncreaseWormAds();
  fakes.ads->RaiseReward(AdsController::Instance()->RewardID());
  fakes.ads->RaiseClosed(AdsController::Instance()->RewardID());
  StepSeconds(1.3f);
  Shot("tail_scale_increasing.png");
  StepSeconds(1.0f);
  ASSERT_TRUE(screen->ContinueOffered());
  Shot("tail_scale_continue.png");
  const int firstLevel = screen->Scale()->Progress();
  screen->Close();
  ASSERT_TRUE(WaitForState(GS::Game));

  // The next level's tail goes on from there and runs over the end of the first scale.
  for (int i = 0; i < 12; ++i) {
    worm()->Eat(scene->CreateGameObject("Leaf"), 3);
    StepSeconds(0.4f);
  }
  EndLevel();
  ASSERT_TRUE(WaitForState(GS::TailScale));
  EXPECT_EQ(screen->Scale()->Progress(), firstLevel) << "the scale outlives the level";
  StepSeconds(1.2f);
  Shot("tail_scale_second_level.png");
  for (int i = 0; i < 60 && worm()->Chests().empty(); ++i) Step();
  ASSERT_FALSE(worm()->Chests().empty()) << "the tail reached the final mark";
  Shot("tail_scale_chest_flying.png");
  StepSeconds(2.5f);
  Shot("tail_scale_next_scale.png");
  for (int i = 0; i < 150 && !screen->ContinueOffered(); ++i) Step();
  ASSERT_TRUE(screen->ContinueOffered());
  screen->Close();
  StepSeconds(0.3f);
  Shot("bonus_chest.png");
  auto* chests = scene->FindObjectOfType<BonusChestScreen>();
  ASSERT_NE(chests, nullptr);
  EXPECT_GT(Count(device->ReadContent(), 0.3f, 0.45f, 0.7f, 0.65f, Wood), 2000) << "the wooden chest";
  chests->OnClickCollect();
  StepSeconds(0.3f);
  Shot("bonus_chest_opening.png");
  StepSeconds(0.4f);
  Shot("bonus_chest_gems_flying.png");
  ASSERT_TRUE(WaitForState(GS::Game));
  EXPECT_TRUE(worm()->Chests().empty());
}

TEST_F(RewardsScreenshotTest, TheSuperRubyAndItsDoubling) {
  ASSERT_EQ(built.error, "");
  VideoReady();
  StartRun(2);
  EndLevel();
  auto* ruby = scene->FindObjectOfType<SuperRubyScreen>();
  ASSERT_NE(ruby, nullptr);
  ruby->OpenScreen();
  StepSeconds(2.4f);
  Shot("super_ruby.png");
  EXPECT_GT(Count(device->ReadContent(), 0.3f, 0.45f, 0.7f, 0.65f, Ruby), 3000) << "the big ruby in the middle";
  ruby->OnDoubleRubyClick();
  fakes.ads->RaiseReward(AdsController::Instance()->RewardID());
  fakes.ads->RaiseClosed(AdsController::Instance()->RewardID());
  StepSeconds(0.7f);
  Shot("super_ruby_doubled.png");
  StepSeconds(0.2f);
  Shot("super_ruby_gems_flying.png");
  StepSeconds(2.0f);
  EXPECT_EQ(manager->CurrentGameState(), GS::TailScale);
  StepSeconds(1.0f);
  Shot("tail_scale_after_ruby.png");
}

}  // namespace
}  // namespace quimbly::test
