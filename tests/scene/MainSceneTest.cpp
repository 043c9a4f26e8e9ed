// The real main scene, headless: open, start with a tap, steer with the mouse, pause, die,
// revive, restart and exit, as a player would with the desktop keys.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "common/DailyGiftCollected.h"
#include "common/StartScreenPlay.h"
#include "game_flow/GameManager.h"
#include "game_flow/WormSkeletonMemorials.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "progress/PlayerStuff.h"
#include "scene/MainScene.h"
#include "screens/GameOverScreen.h"
#include "screens/QuestsScreen.h"
#include "platform/ui/Button.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"
#include "common/Screenshots.h"

namespace quimbly::test {
namespace {

using GS = GameState;

class MainSceneTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  MainSceneTest() {
    engine::Random::InitState(2024);
    device = engine::RenderDevice::CreateOffscreen(270, 480);
    scene.AddSystem<engine::RenderSystem>(device);
    input = scene.AddSystem<engine::InputSystem>();
    input->SetWindowSize(270, 480);
    input->SetViewport(0, 0, 270, 480);
    scene.AddSystem<engine::TweenSystem>();
    scene.AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(scene);
    test::MarkTodaysDailyGiftCollected();  // the gift popup would cover the start screen
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    BuildMainScene(scene);
    manager = GameManager::Instance();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }
  void Key(engine::KeyCode key) {
    input->InjectKey(key, true);
    Step();
    input->InjectKey(key, false);
    Step();
  }
  glm::vec2 ScreenOf(glm::vec3 world) const {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  WormController* worm() const { return WormOf(*manager); }
  glm::vec3 WormPosition() const { return worm()->transform().position(); }
  void Screenshot(const std::string& name) {
    SaveScreenshot(device->ReadContent(), "", name);
  }

  std::shared_ptr<engine::RenderDevice> device;
  engine::Scene scene;
  engine::InputSystem* input = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(MainSceneTest, OpensAtTheStartScreenWithTheWormIdling) {
  ASSERT_NE(manager, nullptr);
  Step(30);
  EXPECT_EQ(manager->CurrentGameState(), GS::PreGame);
  ASSERT_NE(worm(), nullptr);
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -12.0f, 0.0f));
  EXPECT_EQ(static_cast<int>(worm()->GetWormMeshGenerator()->SpringBones().size()), 6);
  EXPECT_TRUE(scene.Find("StartScreen"));
  EXPECT_FALSE(scene.Find("GameOverScreen"));
  Screenshot("main_scene_idle.png");
}

TEST_F(MainSceneTest, ARunFromTapToDeathReviveRestartAndExit) {
  Step(5);
  input->InjectTap(0, PlayButtonPoint(scene));
  StepSeconds(START_FADE_SECONDS);  // the start screen fades out first
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_FALSE(scene.Find("StartScreen"));
  EXPECT_TRUE(scene.Find("GameScreen"));
  StepSeconds(1.4f);
  ASSERT_TRUE(worm()->GetWormMovement()->IsAppeared());

  // Steer left with the mouse held below-left of the worm.
  const glm::vec3 start = WormPosition();
  input->InjectTouch(0, engine::TouchPhase::Began, ScreenOf(start + glm::vec3(-4.0f, -3.0f, 0.0f)));
  StepSeconds(0.8f);
  EXPECT_LT(WormPosition().x, start.x - 1.0f);
  EXPECT_GT(WormPosition().y, start.y + 2.0f);
  Screenshot("main_scene_steering.png");
  input->InjectTouch(0, engine::TouchPhase::Ended, ScreenOf(start));
  Step(2);

  Key(engine::KeyCode::P);
  EXPECT_EQ(manager->CurrentGameState(), GS::Paused);
  const glm::vec3 paused = WormPosition();
  input->InjectTouch(0, engine::TouchPhase::Began, ScreenOf(paused + glm::vec3(0.0f, -3.0f, 0.0f)));
  StepSeconds(0.5f);
  EXPECT_EQ(WormPosition(), paused);
  input->InjectTouch(0, engine::TouchPhase::Ended, ScreenOf(paused));
  Key(engine::KeyCode::P);
  StepSeconds(0.4f);  // the pause panel's fade
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);

  worm()->Die(false);
  Step();
  EXPECT_EQ(manager->CurrentGameState(), GS::PostGame);
  EXPECT_TRUE(scene.Find("GameOverScreen"));
  Screenshot("main_scene_dead.png");

  PlayerStuff::Instance()->AddGems(100);  // a first launch has no gems
  const int gems = PlayerStuff::Instance()->gems;
  StepSeconds(0.6f);  // the panel lays its choices out
  // R is the gems revive, which shows once the video offer has run out.
  GameOverScreen* gameOver = GameOverScreen::Instance();
  ASSERT_NE(gameOver, nullptr);
  for (int i = 0; i < 400 && !gameOver->reviveGemsButton->gameObject().activeInHierarchy(); ++i) Step();
  Key(engine::KeyCode::R);
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_FALSE(worm()->IsDead());
  EXPECT_EQ(PlayerStuff::Instance()->gems, gems - manager->revivePricesConfig.GetRevivePrice(0));

  StepSeconds(3.2f);
  worm()->Die(false);
  StepSeconds(0.6f);
  WormController* dead = worm();
  // After a revive only the gems revive and "next" are offered, so no key restarts here (Return
  // leads on with "next"): the restart is the screen's own.
  gameOver->OnClickRestart();
  StepSeconds(0.5f);  // the panel's fade
  EXPECT_EQ(manager->CurrentGameState(), GS::Game);
  EXPECT_NE(worm(), dead);
  EXPECT_EQ(manager->Score(), 0);
  StepSeconds(1.5f);
  EXPECT_TRUE(worm()->GetWormMovement()->IsAppeared());  // crawled in by itself

  worm()->Die(false);
  StepSeconds(0.6f);
  for (int i = 0; i < 400 && !gameOver->nextButton->gameObject().activeInHierarchy(); ++i) Step();
  Key(engine::KeyCode::Escape);  // "next": the run ends on the quests panel
  StepSeconds(0.5f);
  EXPECT_EQ(manager->CurrentGameState(), GS::PostPostGame);
  auto* quests = scene.FindObjectOfType<QuestsScreen>(true);
  ASSERT_NE(quests, nullptr);
  for (int i = 0; i < 600 && !quests->Finished(); ++i) Step();
  ASSERT_TRUE(quests->exitButton->IsInteractable());
  quests->exitButton->Press();
  StepSeconds(0.3f);
  EXPECT_EQ(manager->CurrentGameState(), GS::PreGame);
  EXPECT_TRUE(manager->FirstLaunch());
  Step(5);
  EXPECT_EQ(WormPosition(), glm::vec3(0.0f, -12.0f, 0.0f));
}

// The worm that died in a module lies there as a skeleton when the next run passes it again.
TEST_F(MainSceneTest, ADeadWormLiesAsASkeletonInTheModuleWhereItDied) {
  Step(5);
  input->InjectTap(0, PlayButtonPoint(scene));
  StepSeconds(START_FADE_SECONDS);
  WormSkeletonMemorials* memorials = WormSkeletonMemorials::Instance();
  ASSERT_NE(memorials, nullptr);
  StepSeconds(1.4f);
  worm()->MakeWormImmortal(30.0f);  // unsteered it would not get far
  input->InjectTouch(0, engine::TouchPhase::Began, ScreenOf(WormPosition() + glm::vec3(0.0f, -3.0f, 0.0f)));
  for (int i = 0; i < 900 && memorials->ModuleIDWhereWormIs().empty(); ++i) Step();  // into the first module
  StepSeconds(1.0f);
  input->InjectTouch(0, engine::TouchPhase::Ended, ScreenOf(WormPosition()));
  Step();
  worm()->DiscardImmortality();
  ASSERT_EQ(manager->CurrentGameState(), GS::Game) << "worm at " << WormPosition().x << "," << WormPosition().y;
  worm()->Die(false);
  StepSeconds(0.6f);
  GameOverScreen::Instance()->OnClickRestart();
  StepSeconds(0.5f);  // the panel's fade, then the restart
  ASSERT_EQ(memorials->Infos().size(), 1u);
  EXPECT_TRUE(memorials->Infos()[0].wholeSkeleton);
  EXPECT_FALSE(memorials->Infos()[0].deathModuleID.empty());

  StepSeconds(2.0f);
  engine::GameObject* skeleton = scene.Find("WormSkeleton");
  ASSERT_NE(skeleton, nullptr) << "no skeleton in module " << memorials->Infos()[0].deathModuleID;
  EXPECT_TRUE(memorials->Infos()[0].spawned);
  EXPECT_GE(skeleton->transform().childCount(), 2);
  ASSERT_NE(skeleton->transform().parent(), nullptr);  // lies in the module, goes with it
  // Crawl up to it (immortal again: only the look is wanted here).
  worm()->MakeWormImmortal(30.0f);
  const float skeletonY = skeleton->transform().position().y;
  input->InjectTouch(0, engine::TouchPhase::Began, ScreenOf(WormPosition() + glm::vec3(0.0f, -3.0f, 0.0f)));
  for (int i = 0; i < 900 && WormPosition().y < skeletonY - 3.0f; ++i) Step();
  input->InjectTouch(0, engine::TouchPhase::Ended, ScreenOf(WormPosition()));
  Step();
  Screenshot("main_scene_skeleton.png");
}

}  // namespace
}  // namespace quimbly::test
