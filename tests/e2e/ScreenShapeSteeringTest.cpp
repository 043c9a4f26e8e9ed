// The camera's zoom follows the screen's shape, so the same finger pixel means another point of
// the world on every phone. A finger held beside the worm must steer it by the angle to the point
// under the finger, whatever the zoom: the window pixel is worked out here from the zoom alone
// and fed in as the window delivers it (SDL finger events), through the input's window geometry.
#include <SDL.h>

#include <cmath>

#include "e2e/MainSceneRun.h"
#include "layout/CameraScaler.h"
#include "platform/render/Screen.h"

namespace quimbly::test {
namespace {

struct Shape {
  const char* name;
  int width, height;
  float halfHeight;  // the zoom this shape must get (the 9:16 phone keeps the one its art is made for)
  bool backgroundsScaled;
};

// Set before the scene is built (the zoom is chosen when the camera is made).
struct ScreenShapeSetter {
  explicit ScreenShapeSetter(const Shape& shape) { engine::Screen::SetFallbackSize({shape.width, shape.height}); }
  ~ScreenShapeSetter() { engine::Screen::SetFallbackSize({1080, 1920}); }
};

class ScreenShapeSteeringTest : public ::testing::WithParamInterface<Shape>, public ScreenShapeSetter, public MainSceneRun {
 protected:
  ScreenShapeSteeringTest() : ScreenShapeSetter(GetParam()) {
    const Shape& s = GetParam();
    // The whole window is the screen, as --window-size makes it.
    input->SetWindowSize(s.width, s.height);
    input->SetViewport(0, 0, s.width, s.height);
    input->SetScreenSize(s.width, s.height);
  }

  // The window pixel (y down) over a world point, from the zoom alone.
  glm::vec2 WindowPixelOf(glm::vec2 world) const {
    const Shape& s = GetParam();
    const engine::Camera* camera = engine::Camera::main();
    const glm::vec3 centre = camera->transform().position();
    const float pixelsPerUnit = static_cast<float>(s.height) / (2.0f * camera->orthographicSize);
    return {0.5f * static_cast<float>(s.width) + (world.x - centre.x) * pixelsPerUnit,
            0.5f * static_cast<float>(s.height) - (world.y - centre.y) * pixelsPerUnit};
  }

  void Finger(Uint32 type, glm::vec2 windowPixel) {
    const Shape& s = GetParam();
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 0;
    event.tfinger.x = windowPixel.x / static_cast<float>(s.width);
    event.tfinger.y = windowPixel.y / static_cast<float>(s.height);
    input->Feed(event);
  }
};

TEST_P(ScreenShapeSteeringTest, TheFingerSteersByThePointUnderIt) {
  ASSERT_TRUE(built) << built.error;
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->orthographicSize, GetParam().halfHeight, 0.01f);

  for (int i = 0; i < 5; ++i) Step();
  // Only very tall screens get the backgrounds scaled up (they cover the view either way).
  for (const char* name : {"Background", "NextBackground"}) {
    engine::GameObject* background = scene.Find(name);
    ASSERT_NE(background, nullptr) << name;
    const float scale = background->transform().localScale().x;
    if (GetParam().backgroundsScaled) EXPECT_EQ(scale, CameraScaler::BACKGROUND_SCALE) << name;
    else EXPECT_LT(scale, CameraScaler::BACKGROUND_SCALE) << name;
  }
  // The play button, by a finger on the window (y down).
  const glm::vec2 play = PlayButtonPoint(scene);
  const glm::vec2 playPixel{play.x, static_cast<float>(GetParam().height) - play.y};
  Finger(SDL_FINGERDOWN, playPixel);
  Step();
  Finger(SDL_FINGERUP, playPixel);
  ASSERT_TRUE(StepUntil([&] { return state() == GameState::Game && worm()->GetWormMovement()->IsAppeared(); }, 200));

  WormMovement* movement = worm()->GetWormMovement();
  // Points on screen (in half-heights of the view), at angles small enough that the turn is not
  // clipped: the steering is then the finger's direction itself.
  for (const glm::vec2 share : {glm::vec2(-0.08f, 0.4f), glm::vec2(0.1f, 0.5f), glm::vec2(-0.04f, 0.25f)}) {
    const glm::vec2 offset = share * camera->orthographicSize;
    bool down = false;
    for (int i = 0; i < 20; ++i) {
      const glm::vec3 head = worm()->transform().position();
      Finger(down ? SDL_FINGERMOTION : SDL_FINGERDOWN, WindowPixelOf(glm::vec2(head) + offset));
      down = true;
      Step();
    }
    ASSERT_TRUE(movement->IsMoving()) << offset.x << "," << offset.y;
    const float expected = glm::normalize(offset).x * movement->TurningModifier();
    EXPECT_NEAR(movement->MovementDirection().x, expected, 0.01f) << "finger at " << offset.x << "," << offset.y;
    Finger(SDL_FINGERUP, WindowPixelOf(glm::vec2(worm()->transform().position()) + offset));
    StepSeconds(0.2f);
  }
}

// The worm waiting on the start screen shows at least as much of itself above the bottom edge as
// on the reference phone (on a short tablet view it used to be a head at the edge), and the run
// still starts from the same place on every shape.
TEST_P(ScreenShapeSteeringTest, TheWaitingWormShowsAsOnThePhoneAndTheRunStartsWhereItAlways) {
  ASSERT_TRUE(built) << built.error;
  const engine::Camera* camera = engine::Camera::main();
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_EQ(state(), GameState::PreGame);
  const float viewBottom = camera->transform().position().y - camera->orthographicSize;
  constexpr float PHONE_SHOWS = 3.0f;  // units of worm above the bottom edge on the 9:16 phone
  const float shows = worm()->transform().position().y - viewBottom;
  EXPECT_GE(shows, PHONE_SHOWS - 0.01f);
  if (GetParam().halfHeight <= 10.0f) {
    EXPECT_NEAR(shows, PHONE_SHOWS, 0.01f) << "raised no more than needed";
  }

  StartRun();
  EXPECT_NEAR(worm()->transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(worm()->transform().position().y, -2.0f, 1e-3f);
  EXPECT_NEAR(camera->transform().position().y, -5.0f, 1e-3f);
}

// The reference phone, a notched 19.5:9 phone, a 3:4 tablet, and a 9:20 phone tall enough for
// the backgrounds to be scaled up.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeSteeringTest,
                         ::testing::Values(Shape{"Phone9x16", 540, 960, 10.0f, false},
                                           Shape{"Phone19x9", 540, 1170, 11.46f, false},
                                           Shape{"Tablet3x4", 768, 1024, 7.98f, false},
                                           Shape{"Phone9x20", 540, 1200, 11.58f, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quimbly::test
