// Screen fitting (the safe area's offsets, the camera's zoom by the screen's shape, the large
// tablets' adjustments) and the small behaviours of levels and screens.
#include <gtest/gtest.h>

#include "game_flow/RunWorm.h"
#include "layout/CameraScaler.h"
#include "layout/CycledScaleAnimation.h"
#include "layout/DestroyWithDelay.h"
#include "layout/IPadLayoutScaler.h"
#include "layout/SafeAreaHelper.h"
#include "layout/ScreenshotsMaker.h"
#include "layout/TriggerAreaActivator.h"
#include "layout/TriggerAreaAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace quimbly::test {
namespace {

TEST(SafeAreaHelperTest, OffsetsFromTheCutOuts) {
  struct Case {
    const char* name;
    float x, y, w, h;  // the safe area of a 1080 x 2340 screen, origin bottom-left
    glm::vec2 top, bottom;
  };
  // The top offset is what remains beyond the area's far edges: for the notch with a gesture bar,
  // 2340 - 40 - 2220 = 80. The bottom offset is the area's own start, 40 there. A cut at the right
  // side lands in the top offset's x, as 1080 - 1000 = 80.
  const Case cases[] = {
      {"no cut-outs", 0, 0, 1080, 2340, {0, 0}, {0, 0}},
      {"notch and gesture bar", 0, 40, 1080, 2220, {0, 80}, {0, 40}},
      {"notch only", 0, 0, 1080, 2260, {0, 80}, {0, 0}},
      {"landscape-style side cut", 0, 0, 1000, 2340, {80, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SafeAreaHelper::Compute(1080, 2340, c.x, c.y, c.w, c.h);
    EXPECT_EQ(SafeAreaHelper::safeAreaTopOffset, c.top) << c.name;
    EXPECT_EQ(SafeAreaHelper::safeAreaBottomOffset, c.bottom) << c.name;
  }
  // The offsets are static and outlive the test, so they are set back to those of a screen without
  // cut-outs.
  SafeAreaHelper::Compute(1080, 2340, 0, 0, 1080, 2340);
}

TEST(CameraScalerTest, ZoomFollowsTheScreensShape) {
  struct Case {
    const char* name;
    int width, height;
    float size;
    bool backgroundsScaled;
  };
  // Taller shapes get a larger half-height, from 8.01 at a height-to-width ratio of 1.33 up to
  // 11.62 at 2.22. Only the tallest of these also enlarges its backgrounds: 19.5:9, at 2.17, does
  // not.
  const Case cases[] = {
      {"9:16 phone", 1080, 1920, 10.04f, false},
      {"3:4 tablet", 1536, 2048, 8.01f, false},
      {"19.5:9 phone", 1080, 2340, 11.50f, false},
      {"9:20 phone", 1080, 2400, 11.62f, true},
  };
  for (const Case& c : cases) {
    engine::Screen::SetFallbackSize({c.width, c.height});
    engine::Scene scene;
    engine::GameObject* main = scene.CreateGameObject("Background");
    engine::GameObject* secondary = scene.CreateGameObject("NextBackground");
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    // The camera object sleeps until the scaler has its backgrounds. Waking it sets the zoom at
    // once, which is why the size is checked before the first tick.
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* scaler = cameraObject->AddComponent<CameraScaler>();
    scaler->mainBackground = main;
    scaler->secondaryBackground = secondary;
    cameraObject->SetActive(true);
    EXPECT_NEAR(camera->orthographicSize, c.size, 0.01f) << c.name;
    // The backgrounds are built after the camera: they are scaled when the scene starts.
    EXPECT_EQ(main->transform().localScale(), glm::vec3(1.0f)) << c.name;
    scene.Tick(0.02f);
    // The backgrounds grow by 1.3 in width and height only; their z scale stays 1.
    const glm::vec3 expected = c.backgroundsScaled ? glm::vec3(1.3f, 1.3f, 1.0f) : glm::vec3(1.0f);
    EXPECT_EQ(main->transform().localScale(), expected) << c.name;
    EXPECT_EQ(secondary->transform().localScale(), expected) << c.name;
  }
  // The fallback size is shared by the whole process, so it is put back for the tests that follow.
  engine::Screen::SetFallbackSize({1080, 1920});
  // The static function is called directly here, without a scene or a camera.
  EXPECT_NEAR(CameraScaler::OrthographicSizeFor(1.745862f), 9.875f, 0.001f);
}

// A scene whose art is made for a half-height of 10 on the 9:16 phone pins that shape there; the
// other shapes keep their ratio to it, and the backgrounds still follow the step's own value.
TEST(CameraScalerTest, AReferenceHalfHeightPinsThe9x16Phone) {
  struct Case {
    int width, height;
    float size;
    bool backgroundsScaled;
  };
  // The expected sizes are the unpinned ones multiplied by 10 / 10.04: 8.01 becomes about 7.98 and
  // 11.62 about 11.57, within the 0.01 allowed.
  const Case cases[] = {{1080, 1920, 10.0f, false}, {1536, 2048, 7.98f, false}, {1080, 2400, 11.58f, true}};
  for (const Case& c : cases) {
    engine::Screen::SetFallbackSize({c.width, c.height});
    engine::Scene scene;
    engine::GameObject* background = scene.CreateGameObject("Background");
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* scaler = cameraObject->AddComponent<CameraScaler>();
    scaler->mainBackground = background;
    scaler->referenceOrthographicSize = 10.0f;
    // The object is active from the start and the reference is set after the component was added,
    // so the zoom is worked out again explicitly with the new value.
    scaler->Scale();
    scene.Tick(0.02f);
    EXPECT_NEAR(camera->orthographicSize, c.size, 0.01f) << c.width << "x" << c.height;
    // The 9:20 backgrounds are still enlarged although the reference has lowered the camera's
    // size.
    EXPECT_EQ(background->transform().localScale().x, c.backgroundsScaled ? 1.3f : 1.0f) << c.width << "x" << c.height;
  }
  engine::Screen::SetFallbackSize({1080, 1920});
}

TEST(IPadLayoutScalerTest, OnlyLargeTabletsGetTheAdjustments) {
  // The iPad qualifies by its model name although 1668 is under the 2048 that the next device
  // reaches by width alone.
  EXPECT_TRUE(IPadLayoutScaler::IsLargeTablet("iPad13,4", 1668));
  EXPECT_TRUE(IPadLayoutScaler::IsLargeTablet("SM-X900", 2048)) << "a non-Apple tablet 2048 pixels wide";
  EXPECT_FALSE(IPadLayoutScaler::IsLargeTablet("Pixel 7", 1080));
  for (const int width : {2048, 1080}) {
    engine::Screen::SetFallbackSize({width, 2732});
    engine::Scene scene;
    engine::GameObject* target = scene.CreateGameObject("Logo");
    target->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    engine::GameObject* object = scene.CreateGameObject("Layout");
    // The layout object is woken only after both lists are filled, so that the adjustments find
    // their targets.
    object->SetActive(false);
    auto* scaler = object->AddComponent<IPadLayoutScaler>();
    scaler->objectScalePairs.push_back({&target->transform(), {0.8f, 0.7f}});
    scaler->objectOffsetPairs.push_back({&target->transform(), {0.0f, -1.0f, 0.0f}});
    object->SetActive(true);
    scene.Tick(0.02f);
    const bool tablet = width == 2048;
    // The scale pair has two components, so z becomes 0 on a tablet. The offset is added to the
    // existing position: 2 - 1 = 1 in height.
    EXPECT_EQ(target->transform().localScale(), tablet ? glm::vec3(0.8f, 0.7f, 0.0f) : glm::vec3(1.0f)) << width;
    EXPECT_EQ(target->transform().localPosition(), tablet ? glm::vec3(1.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 2.0f, 0.0f))
        << width;
  }
  engine::Screen::SetFallbackSize({1080, 1920});
}

TEST(SmallBehavioursTest, APulseThatOvershootsGrowsOncePastThenSnapsBack) {
  engine::Scene scene;
  engine::GameObject* object = scene.CreateGameObject("Pulse");
  auto* pulse = object->AddComponent<CycledScaleAnimation>();
  pulse->minimumScale = glm::vec3(1.0f);
  pulse->maximumScale = glm::vec3(1.25f);
  // The limit is tested before a step is added, not after. From 1.0 the scale goes to 1.2, which
  // is still under 1.25, so it steps to 1.4. That is over the maximum, so the next tick returns it
  // to 1.0 and the cycle begins again.
  pulse->scaleStep = glm::vec3(0.2f);
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    scene.Tick(0.02f);
    xs.push_back(object->transform().localScale().x);
  }
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_FLOAT_EQ(xs[0], 1.2f);
  EXPECT_FLOAT_EQ(xs[1], 1.4f);  // past the maximum once
  EXPECT_FLOAT_EQ(xs[2], 1.0f);
  EXPECT_FLOAT_EQ(xs[3], 1.2f);
}

TEST(SmallBehavioursTest, DestroyWithDelayCountsFrameTime) {
  engine::Scene scene;
  engine::GameObject* atOnce = scene.CreateGameObject("AtOnce");
  atOnce->AddComponent<DestroyWithDelay>()->delay = 0.0f;
  engine::GameObject* later = scene.CreateGameObject("Later");
  later->AddComponent<DestroyWithDelay>()->delay = 0.1f;
  // Handles turn false once their object is destroyed, whereas the raw pointers could not be
  // tested after that.
  const engine::Handle<engine::GameObject> first(atOnce), second(later);
  scene.Tick(0.02f);
  EXPECT_FALSE(first) << "a delay of 0 goes on the first frame";
  EXPECT_TRUE(second);
  // Six ticks of 0.02 s make 0.12 s in all, just past the 0.1 s delay.
  for (int i = 0; i < 5; ++i) scene.Tick(0.02f);
  EXPECT_FALSE(second);
}

TEST(SmallBehavioursTest, ScreenshotNames) {
  // The name joins the running number, without zero padding, to the width and height in pixels.
  EXPECT_EQ(ScreenshotsMaker::FileName(0, 1080, 1920), "Screenshot0_1080x1920.png");
  EXPECT_EQ(ScreenshotsMaker::FileName(12, 1536, 2048), "Screenshot12_1536x2048.png");
}

// A worm with fixed answers, whose only adjustable part is whether it moves. That is the one thing
// the trigger tests need to vary.
class FakeWorm final : public RunWorm {
 public:
  void StartEntryMovement(bool) override {}
  void Revive() override {}
  int Food() const override { return 0; }
  int Gems() const override { return 0; }
  int FoodEatenThisLevel() const override { return 0; }
  int TailCutsThisLevel() const override { return 0; }
  void ClearCurrentLevelStats() override {}
  bool IsOnSlime() const override { return false; }
  bool IsMoving() const override { return moving; }
  bool moving = true;
};

// Head and body are colliders on children of the object that carries the worm component, while the
// stone has no such parent. A trigger area therefore has to look up the hierarchy to recognise the
// worm. Tests call the enter and exit handlers directly, so no physics step is involved.
class TriggerAreaTest : public ::testing::Test {
 protected:
  TriggerAreaTest() {
    scene.MakeActive();
    engine::GameObject* wormObject = scene.CreateGameObject("Worm");
    worm = wormObject->AddComponent<FakeWorm>();
    head = scene.CreateGameObject("Head", &wormObject->transform())->AddComponent<engine::BoxCollider2D>();
    body = scene.CreateGameObject("Body", &wormObject->transform())->AddComponent<engine::BoxCollider2D>();
    stone = scene.CreateGameObject("Stone")->AddComponent<engine::BoxCollider2D>();
  }
  engine::Scene scene;
  FakeWorm* worm = nullptr;
  engine::BoxCollider2D *head = nullptr, *body = nullptr, *stone = nullptr;
};

TEST_F(TriggerAreaTest, TheActivatorWakesItsObjectOnTheWormsFirstTouchOnly) {
  engine::GameObject* target = scene.CreateGameObject("Alert");
  target->SetActive(false);
  auto* activator = scene.CreateGameObject("Area")->AddComponent<TriggerAreaActivator>();
  activator->gameObjectToActivate = target;
  activator->OnTriggerEnter2D(*stone);
  EXPECT_FALSE(target->activeSelf()) << "only the worm counts";
  activator->OnTriggerEnter2D(*head);
  EXPECT_TRUE(target->activeSelf());
  // The target is switched off by hand so that a second activation by the body would be visible.
  target->SetActive(false);
  activator->OnTriggerEnter2D(*body);
  EXPECT_FALSE(target->activeSelf()) << "later touches do nothing";
}

TEST_F(TriggerAreaTest, TwoWormCollidersStartOneAlternationThatEndsWhenBothLeft) {
  // The controller exists only to declare the two bool parameters. Its single state plays a clip
  // without curves, and the test reads the parameters, never a pose.
  const char* json = R"({"parameters": [{"name": "Start", "type": "bool"}, {"name": "End", "type": "bool"}],
    "clips": {"Idle": {"length": 1, "curves": []}},
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]}]})";
  engine::ControllerLoadResult controller = engine::AnimatorController::Parse(json, "area.json");
  ASSERT_TRUE(controller) << controller.error;
  engine::GameObject* object = scene.CreateGameObject("Area");
  auto* animator = object->AddComponent<engine::Animator>();
  animator->SetController(controller.value);
  auto* area = object->AddComponent<TriggerAreaAnimation>();
  area->animatorToTrigger = animator;
  // Both flags are checked together, because the routine must keep them opposite: setting one
  // without clearing the other fails either check.
  const auto started = [&] { return animator->GetBool("Start") && !animator->GetBool("End"); };
  const auto ended = [&] { return !animator->GetBool("Start") && animator->GetBool("End"); };

  area->OnTriggerEnter2D(*head);
  EXPECT_TRUE(started()) << "at once";
  area->OnTriggerEnter2D(*body);
  EXPECT_EQ(area->TriggersEntered(), 2);
  EXPECT_TRUE(started()) << "the second collider starts no second routine";
  // The flags swap about every half second, which is 25 ticks of 0.02 s. The extra tick here
  // carries the time past the first swap, so each later block of 25 ends just after the next one.
  for (int i = 0; i < 26; ++i) scene.Tick(0.02f);  // 0.52 s
  EXPECT_TRUE(ended());
  for (int i = 0; i < 25; ++i) scene.Tick(0.02f);
  EXPECT_TRUE(started()) << "alternates while the worm moves";
  // Leaving lowers the count from 2 to 1, and the alternation goes on until it reaches 0.
  area->OnTriggerExit2D(*head);
  EXPECT_TRUE(started()) << "one collider is still inside";
  // The worm stops while the start flag is set. The routine still swaps to the end state on its
  // next turn and then stays there instead of swapping back.
  worm->moving = false;
  for (int i = 0; i < 25; ++i) scene.Tick(0.02f);
  EXPECT_TRUE(ended());
  for (int i = 0; i < 25; ++i) scene.Tick(0.02f);
  EXPECT_TRUE(ended()) << "a still worm holds the end state";
  // The worm moves again before the last collider leaves, so its stillness can no longer be what
  // holds the end state.
  worm->moving = true;
  area->OnTriggerExit2D(*body);
  EXPECT_TRUE(ended());
  for (int i = 0; i < 50; ++i) scene.Tick(0.02f);
  EXPECT_TRUE(ended()) << "the routine stopped with the last collider";
}

}  // namespace
}  // namespace quimbly::test
