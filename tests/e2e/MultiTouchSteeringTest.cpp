// A phone delivers every finger on the glass. The worm follows the first one; a second finger
// (a thumb resting on the other side, a palm) must neither turn it nor stop it.
#include "e2e/MainSceneRun.h"

#include "platform/input/Input.h"

namespace quimbly::test {
namespace {

using MultiTouchSteeringTest = MainSceneRun;

TEST_F(MultiTouchSteeringTest, ASecondFingerNeitherSteersNorBreaksTheFirst) {
  StartRun();
  WormMovement* movement = worm()->GetWormMovement();
  auto leftOfHead = [&] {
    const glm::vec3 head = worm()->transform().position();
    return ScreenOf({head.x - 4.0f, head.y + 6.0f, 0.0f});
  };
  auto rightOfHead = [&] {
    const glm::vec3 head = worm()->transform().position();
    return ScreenOf({head.x + 4.0f, head.y + 6.0f, 0.0f});
  };
  Hold(leftOfHead());
  StepSeconds(0.5f);
  ASSERT_TRUE(movement->IsMoving());
  ASSERT_LT(movement->MovementDirection().x, 0.0f);

  // The second finger lands on the other side and wanders there, then lifts.
  input->InjectTouch(1, engine::TouchPhase::Began, rightOfHead());
  for (int i = 0; i < 25; ++i) {
    Hold(leftOfHead());
    input->InjectTouch(1, engine::TouchPhase::Moved, rightOfHead() + glm::vec2(static_cast<float>(i), 0.0f));
    Step();
    ASSERT_TRUE(movement->IsMoving()) << "frame " << i;
    ASSERT_LT(movement->MovementDirection().x, 0.0f) << "frame " << i;
  }
  input->InjectTouch(1, engine::TouchPhase::Ended, rightOfHead());
  for (int i = 0; i < 10; ++i) {
    Hold(leftOfHead());
    Step();
    ASSERT_TRUE(movement->IsMoving()) << "after the second finger lifted, frame " << i;
    ASSERT_LT(movement->MovementDirection().x, 0.0f);
  }

  // The first finger lifts while the second rests on the right: the worm stops, it does not turn.
  input->InjectTouch(2, engine::TouchPhase::Began, rightOfHead());
  Hold(leftOfHead());
  Step();
  Release();
  StepSeconds(0.3f);
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
  EXPECT_EQ(movement->MovementDirection().x, 0.0f);
  input->InjectTouch(2, engine::TouchPhase::Ended, rightOfHead());
  Step();
}

}  // namespace
}  // namespace quimbly::test
