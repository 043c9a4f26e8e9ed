#pragma once
// The real main scene at the start screen, headless and drawn into a small offscreen picture,
// with a finger the test drags: for the menu stack (start screen, wardrobe, eggs) and what opens
// from it.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/DailyGiftCollected.h"
#include "common/Screenshots.h"
#include "common/TutorialDone.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "game_flow/GameManager.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerStuff.h"
#include "scene/MainScene.h"

namespace quimbly::test {

class MenuSceneFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;
  using Active = CameraDivingTransitionController::ActiveScreen;

  explicit MenuSceneFixture(int width = 270, int height = 480) : width(width), height(height) {
    engine::Random::InitState(1);
    engine::RegisterRenderAnimationBindings();
    device = engine::RenderDevice::CreateOffscreen(width, height);
    scene.AddSystem<engine::RenderSystem>(device);
    input = scene.AddSystem<engine::InputSystem>();
    input->SetWindowSize(width, height);
    input->SetViewport(0, 0, width, height);
    scene.AddSystem<engine::TweenSystem>();
    scene.AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(scene);
    MarkTodaysDailyGiftCollected();  // the gift popup would cover the start screen
    MarkTutorialDone();              // a first launch plays the tutorial instead
  }
  ~MenuSceneFixture() override { engine::Devices::Reset(); }

  // Builds the scene and lets the start screen settle; `beforeFirstFrame` sets the wallet or the
  // experience up (the skills derive their levels in the first frame).
  void Build(const std::function<void()>& beforeFirstFrame = nullptr) {
    built = BuildMainScene(scene);
    ASSERT_EQ(built.error, "");
    if (beforeFirstFrame) beforeFirstFrame();
    Step(10);
    diving = CameraDivingTransitionController::Instance();
    ASSERT_NE(diving, nullptr);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  bool GlideEnded() {
    return StepUntil([this] { return !diving->Gliding(); }, 300);
  }

  // A vertical drag from the middle of the screen by `share` of its height (up is positive),
  // in `steps` frames; `release` lifts the finger at the end.
  void Drag(float share, int steps = 6, bool release = true) {
    const glm::vec2 start{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    input->InjectTouch(0, engine::TouchPhase::Began, start);
    Step();
    for (int i = 1; i <= steps; ++i) {
      input->InjectTouch(0, engine::TouchPhase::Moved,
                         start + glm::vec2(0.0f, share * static_cast<float>(height) * static_cast<float>(i) / static_cast<float>(steps)));
      Step();
    }
    if (!release) return;
    input->InjectTouch(0, engine::TouchPhase::Ended, start + glm::vec2(0.0f, share * static_cast<float>(height)));
    Step();
  }

  // The middle of a named element of the canvas, in screen pixels.
  glm::vec2 PointOf(const engine::GameObject& object) const {
    const std::array<glm::vec3, 4> corners = engine::ui::RectTransform::Of(object)->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  void Tap(const engine::GameObject& object) {
    input->InjectTap(0, PointOf(object));
    Step(2);
  }
  void Back() {
    input->InjectBack();
    Step(2);
  }

  // A canvas element by name, shown or not.
  engine::GameObject* FindAny(const char* name) {
    for (engine::ui::RectTransform* t : scene.FindObjectsOfType<engine::ui::RectTransform>(true))
      if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
  }
  float ScreenY(const char* name) {
    engine::GameObject* object = FindAny(name);
    return object ? engine::ui::RectTransform::Of(*object)->anchoredPosition().y : -1e9f;
  }
  GameState State() const { return GameManager::Instance()->CurrentGameState(); }
  void Shot(const std::string& name) { SaveScreenshot(device->ReadContent(), "menus", name); }

  int width, height;
  std::shared_ptr<engine::RenderDevice> device;
  engine::Scene scene;
  engine::InputSystem* input = nullptr;
  engine::Result<void> built;
  CameraDivingTransitionController* diving = nullptr;
};

}  // namespace quimbly::test
