// Wind streaks on the bones follow the worm's wind events.
#include <cmath>

#include "WormFixture.h"
#include "platform/anim/Animator.h"
#include "worm/WindOnBone.h"

namespace quimbly::test {
namespace {

class WindStreaks : public WormTest {
 protected:
  void SetUp() override {
    // Five nodes make a chain of six bones, and bones 0, 2 and 4 carry a WindOnBone, hence the
    // three expected below. The controller option is needed because the winds are set through
    // WormController.
    worm = SpawnWorm(Options{5, {}, true});
    controller = worm->gameObject().GetComponent<WormController>();
    for (WindOnBone* wind : worm->gameObject().GetComponentsInChildren<WindOnBone>(true)) winds.push_back(wind);
    ASSERT_EQ(winds.size(), 3u);
    // Bend the body: the streaks must not care.
    for (int k = 1; k < BoneCount(*worm); ++k) Bone(*worm, k).SetLocalEulerAngles({0, 0, 15.0f});
  }
  // During a blend the animator still reports the old state as the current one, so the target of
  // the transition is taken and no test has to know how long a blend lasts.
  static std::string State(WindOnBone* wind) {
    engine::Animator* animator = wind->windAnimator.Get();
    if (animator->IsInTransition(0)) return std::string(animator->GetNextAnimatorStateInfo(0).name);
    return std::string(animator->GetCurrentAnimatorStateInfo(0).name);
  }
  static bool StreaksShown(WindOnBone* wind) {
    engine::Transform* streaks = wind->transform().Find("Streaks");
    return streaks && streaks->gameObject().activeSelf();
  }

  WormMeshGenerator* worm = nullptr;
  WormController* controller = nullptr;
  std::vector<WindOnBone*> winds;
};

// The position is in the bone's frame, the angle in the world's. A straight bone is turned 270
// degrees, so its +x runs down the body and its +y to the right: (0.5, 0.5) for a Left wind is
// half a unit down and half a unit right, the side that wind comes from.
struct WindCase {
  WindDirection direction;
  glm::vec3 localPosition;
  float worldAngle;  // degrees about z
};

TEST_F(WindStreaks, SideAndDownWindsPlaceAndTurnTheStreaks) {
  const WindCase cases[] = {{WindDirection::Left, {0.5f, 0.5f, 0}, -90.0f},
                            {WindDirection::Right, {0.5f, -0.5f, 0}, 90.0f},
                            {WindDirection::Down, {0, 0, 0}, 0.0f}};
  for (const WindCase& c : cases) {
    controller->ApplyWind(c.direction);
    Step(3);
    for (WindOnBone* wind : winds) {
      EXPECT_FALSE(wind->WindDisabled());
      EXPECT_NEAR(glm::distance(wind->transform().localPosition(), c.localPosition), 0.0f, 1e-4f);
      const glm::quat expected = glm::angleAxis(glm::radians(c.worldAngle), glm::vec3(0, 0, 1));
      // A quaternion and its negative are the same rotation, so only the size of the dot product
      // counts.
      EXPECT_NEAR(std::abs(glm::dot(wind->transform().rotation(), expected)), 1.0f, 1e-4f)
          << "angle " << c.worldAngle;
      EXPECT_EQ(State(wind), WindOnBone::DEFAULT_ANIMATION);
      EXPECT_TRUE(StreaksShown(wind));
    }
  }
}

TEST_F(WindStreaks, RemovingTheWindStopsTheStreaksInTheSameFrame) {
  controller->ApplyWind(WindDirection::Left);
  Step(5);
  ASSERT_TRUE(StreaksShown(winds.front()));
  controller->ResetMovementModificators();
  Step();
  for (WindOnBone* wind : winds) {
    EXPECT_TRUE(wind->WindDisabled());
    EXPECT_FALSE(wind->IsAnimatingDefault());
    EXPECT_EQ(State(wind), WindOnBone::NO_ANIMATION);
    // State may name the target while a blend is still running; the inactive object shows that the
    // streaks are gone after one frame.
    EXPECT_FALSE(StreaksShown(wind));
  }
}

TEST_F(WindStreaks, MovingIntoADownWindShowsTheLongStreaksAndBack) {
  controller->ApplyWind(WindDirection::Down);
  // No frame has run since ApplyWind, so the long streaks must win over the default ones of a wind
  // applied just before.
  for (WindOnBone* wind : winds) wind->StartLongerWind();
  Step(2);
  for (WindOnBone* wind : winds) {
    EXPECT_TRUE(wind->IsAnimatingLonger());
    EXPECT_EQ(State(wind), WindOnBone::LONGER_ANIMATION);
  }
  // Standing again: the default streaks, and moving once more: the long ones again.
  for (WindOnBone* wind : winds) wind->StopLongerWind();
  Step(2);
  EXPECT_EQ(State(winds.front()), WindOnBone::DEFAULT_ANIMATION);
  for (WindOnBone* wind : winds) wind->StartLongerWind();
  Step(2);
  EXPECT_EQ(State(winds.front()), WindOnBone::LONGER_ANIMATION);
}

}  // namespace
}  // namespace quimbly::test
