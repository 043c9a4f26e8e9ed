#pragma once
// The real main scene with the real catalogue, headless and seeded, stepped one physics step per
// frame, with a finger the test moves. Shared by the end-to-end tests that play whole runs.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "common/StartScreenPlay.h"
#include "common/TutorialDone.h"
#include "common/DailyGiftCollected.h"
#include "game_flow/GameManager.h"
#include "level/LevelSpawner.h"
#include "level/Water.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "rewards/BonusChestScreen.h"
#include "rewards/SuperRubyScreen.h"
#include "rewards/TailScaleScreen.h"
#include "scene/MainScene.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly::test {

class MainSceneRun : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;  // one physics step per frame

  // `draw`: a small offscreen picture is drawn every frame, for what depends on being on screen
  // (the water's sound starts when it comes into view).
  explicit MainSceneRun(bool draw = false) {
    engine::Random::InitState(1);
    engine::RegisterRenderAnimationBindings();  // as the program does at start-up
    if (draw) {
      device = engine::RenderDevice::CreateOffscreen(270, 480);
      scene.AddSystem<engine::RenderSystem>(device);
    }
    input = scene.AddSystem<engine::InputSystem>();
    if (draw) {
      input->SetWindowSize(270, 480);
      input->SetViewport(0, 0, 270, 480);
    }
    scene.AddSystem<engine::TweenSystem>();
    scene.AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(scene);
    MarkTodaysDailyGiftCollected();  // the gift popup would cover the start screen
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    built = BuildMainScene(scene);
    manager = GameManager::Instance();
    spawner = scene.FindObjectOfType<LevelSpawner>();
    water = scene.FindObjectOfType<Water>();
  }

  void Step() { scene.Tick(FRAME); }
  void StepSeconds(float seconds) {
    for (float t = 0.0f; t < seconds; t += FRAME) Step();
  }
  // Steps until `done` holds or `limit` frames have passed; true when it held.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  glm::vec2 ScreenOf(glm::vec3 world) const {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  WormController* worm() const { return WormOf(*manager); }
  GameState state() const { return manager->CurrentGameState(); }

  // Taps the start screen's play button and waits for the worm to crawl in.
  void StartRun() {
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_EQ(state(), GameState::PreGame);
    input->InjectTap(0, PlayButtonPoint(scene));
    ASSERT_TRUE(StepUntil([&] { return state() == GameState::Game && worm()->GetWormMovement()->IsAppeared(); }, 200));
  }

  // The finger held (or moved) at a screen point; released by Release.
  void Hold(glm::vec2 screen) {
    input->InjectTouch(0, fingerDown ? engine::TouchPhase::Moved : engine::TouchPhase::Began, screen);
    fingerDown = true;
    lastFinger = screen;
  }
  void Release() {
    if (fingerDown) input->InjectTouch(0, engine::TouchPhase::Ended, lastFinger);
    fingerDown = false;
  }
  // The finger straight ahead of the head, a third of the screen up.
  void HoldAhead() {
    const glm::vec3 head = worm()->transform().position();
    Hold(ScreenOf({head.x, head.y + 6.0f, 0.0f}));
  }

  // The level-end screens left as a player leaves them, once they offer their ways on: the tail
  // scale's continue, the chests' collect, the super ruby's collect.
  void LeaveLevelEndScreens() {
    if (TailScaleScreen* scale = scene.FindObjectOfType<TailScaleScreen>(); scale && scale->ContinueOffered())
      scale->Close();
    if (BonusChestScreen* chests = scene.FindObjectOfType<BonusChestScreen>(); chests && chests->ButtonsShown())
      chests->OnClickCollect();
    if (SuperRubyScreen* ruby = scene.FindObjectOfType<SuperRubyScreen>(); ruby && ruby->Shown()) ruby->OnCollectClick();
  }

  std::shared_ptr<engine::RenderDevice> device;  // declared before the scene, which draws on it
  engine::Scene scene;
  engine::InputSystem* input = nullptr;
  engine::Result<void> built;  // why the scene could not be built, if it could not
  GameManager* manager = nullptr;
  LevelSpawner* spawner = nullptr;
  Water* water = nullptr;
  bool fingerDown = false;
  glm::vec2 lastFinger{0.0f};
};

}  // namespace quimbly::test
