// Steering reads the finger through the game's main camera even while the look postcard's camera
// is on (the wardrobe open) when the worm comes: a finger left of the worm turns it left, one
// right of it turns it right.
#include <memory>

#include <gtest/gtest.h>

#include "common/DailyGiftCollected.h"
#include "common/StartScreenPlay.h"
#include "common/TutorialDone.h"
#include "cosmetics/screens/PostcardGenerator.h"
#include "game_flow/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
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
#include "scene/MainScene.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly::test {
namespace {

// Builds the whole main scene twice, once for a finger on each side of the worm, with the
// postcard's camera switched on beside the main one. It starts a run with a tap, waits for the
// worm to appear, then holds a touch placed through the main camera and checks which way the worm
// went. If steering converted the touch through another camera, the worm could turn the wrong way
// or hardly at all.
constexpr float FRAME = 1.0f / 60.0f;

TEST(SecondCameraSteering, TheFingerIsReadThroughTheMainCamera) {
  for (const float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0.0f ? "left" : "right");
    engine::Random::InitState(99);
    MarkTodaysDailyGiftCollected();
    MarkTutorialDone();  // a player past the tutorial: the start screen first
    engine::Scene scene;
    scene.AddSystem<engine::RenderSystem>(engine::RenderDevice::CreateOffscreen(270, 480))->SetDrawing(false);
    auto* input = scene.AddSystem<engine::InputSystem>();
    input->SetWindowSize(270, 480);
    input->SetViewport(0, 0, 270, 480);
    scene.AddSystem<engine::TweenSystem>();
    scene.AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(scene);
    ASSERT_TRUE(BuildMainScene(scene));
    auto* postcard = scene.FindObjectOfType<PostcardGenerator>(true);
    ASSERT_NE(postcard, nullptr);
    postcard->gameObject().SetActive(true);
    // Each comparison adds 0 or 1, counting just this scene's cameras. With fewer than two the
    // test would pass without proving anything.
    int cameras = 0;
    for (engine::Camera* c : engine::Camera::allCameras()) cameras += &c->scene() == &scene;
    ASSERT_GE(cameras, 2);

    for (int i = 0; i < 5; ++i) scene.Tick(FRAME);
    input->InjectTap(0, PlayButtonPoint(scene));
    // The start screen's fade, then 90 more frames, which is 1.5 seconds for the worm to crawl in.
    for (int i = 0; i < 90 + static_cast<int>(START_FADE_SECONDS / FRAME); ++i) scene.Tick(FRAME);
    WormController* worm = WormOf(*GameManager::Instance());
    ASSERT_TRUE(worm && worm->GetWormMovement()->IsAppeared());
    const glm::vec3 start = worm->transform().position();
    // Four units to the side and three below the worm, so the finger lies in the steering area.
    const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(start + glm::vec3(4.0f * side, -3.0f, 0.0f));
    input->InjectTouch(0, engine::TouchPhase::Began, {screen.x, screen.y});
    for (int i = 0; i < 48; ++i) scene.Tick(FRAME);
    // Multiplying by the side lets one check serve both directions: a move of -1.5 on the left run
    // gives -1.5 * -1 = 1.5, which passes.
    EXPECT_GT((worm->transform().position().x - start.x) * side, 1.0f);
    input->InjectTouch(0, engine::TouchPhase::Ended, {screen.x, screen.y});
    scene.Tick(FRAME);
  }
}

}  // namespace
}  // namespace quimbly::test
