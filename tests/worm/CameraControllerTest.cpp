/*
 * Tests that the camera keeps a fixed vertical offset below the worm, rises with it but never
 * sinks, and takes a new offset after a restart. The tests move the worm's root directly or by a
 * tween, step frames and compare camera positions.
 */
#include "game_flow/GameFlowFixture.h"
#include "platform/tween/TransformTweens.h"

namespace quimbly::test {
namespace {

class CameraControllerTest : public GameFlowTest {
 protected:
  glm::vec3 CameraPosition() const { return cameraController->transform().position(); }
};

const glm::vec3 DEFAULT_CAMERA{0.0f, -5.0f, -10.0f};

TEST_F(CameraControllerTest, FollowsOnlyUpward) {
  Launch();
  StartRun();
  const float offset = cameraController->VerticalOffset();
  // The worm starts at y = -2 and the camera at -5, so the offset is 3.
  EXPECT_FLOAT_EQ(offset, -2.0f - DEFAULT_CAMERA.y);
  engine::Transform& root = worm()->transform();
  root.SetPosition({3.0f, 4.0f, 0.0f});
  Step();
  EXPECT_EQ(CameraPosition(), glm::vec3(0.0f, 4.0f - offset, -10.0f));  // x and z stay
  root.SetPosition({0.0f, 1.0f, 0.0f});  // pushed back
  Step(5);
  // Following down to 1 would put the camera at -2; it stays at 4 - 3 = 1.
  EXPECT_EQ(CameraPosition(), glm::vec3(0.0f, 4.0f - offset, -10.0f));
}

TEST_F(CameraControllerTest, AfterARestartItWaitsForTheNewWormAndKeepsTheNewOffset) {
  Launch();
  StartRun();
  worm()->transform().SetPosition({0.0f, 30.0f, 0.0f});
  Step();
  ASSERT_GT(CameraPosition().y, 20.0f);
  manager->ResetGame(false);
  EXPECT_EQ(CameraPosition(), DEFAULT_CAMERA);
  manager->RestartGame();
  for (int i = 0; i < 70; ++i) {  // the crawl-in from -12 to -2
    Step();
    if (!movement()->IsAppeared()) {
      EXPECT_EQ(CameraPosition(), DEFAULT_CAMERA);
    }
  }
  ASSERT_TRUE(movement()->IsAppeared());
  EXPECT_FLOAT_EQ(cameraController->VerticalOffset(), WormPosition().y - DEFAULT_CAMERA.y);
}

TEST_F(CameraControllerTest, TheLevelEndLiftMovesTheCameraUp) {
  Launch();
  StartRun();
  const float y = CameraPosition().y;
  engine::TweenMoveY(worm()->transform(), WormPosition().y + 2.7f, 0.5f);
  StepSeconds(0.6f);
  EXPECT_NEAR(CameraPosition().y, y + 2.7f, 1e-4f);
}

}  // namespace
}  // namespace quimbly::test
