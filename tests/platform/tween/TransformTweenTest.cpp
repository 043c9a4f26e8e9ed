/*
 * Checks the tweens that animate scene objects, with time supplied by a real scene. The fixture
 * adds the tween system to a scene; each test starts tweens through the free helpers, lets Step
 * tick the scene, and reads the transform or component back. The helpers are given no manager, so
 * they depend on the one the system has made current. Besides moves, scales and rotations, the
 * tests cover lifetime: a tween must end quietly when the object or component it is bound to is
 * destroyed.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace engine {
namespace {

// A scene with the tween system, stepped in exact frames of 1/16 s.
class TransformTweenTest : public ::testing::Test {
 protected:
  // A power of two, so sums of frames are exact in binary: eight frames are 0.5 s to the last bit,
  // and a tween of that length ends on a frame rather than just beside one.
  static constexpr float FRAME = 1.0f / 16.0f;

  TransformTweenTest() : system(scene.AddSystem<TweenSystem>()) {
    object = scene.CreateGameObject("thing");
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }
  Transform& t() { return object->transform(); }
  // The angle of the object's x axis in the screen plane, in degrees.
  float ScreenAngle() {
    // atan2 answers within -180 to 180, so 270 degrees reads as -90, and a half turn may come back
    // with either sign.
    const glm::vec3 x = t().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
  }

  // Declared before system, which is initialised from it; members are built in declaration order.
  Scene scene;
  TweenSystem* system;
  GameObject* object = nullptr;
};

TEST_F(TransformTweenTest, TheSceneDrivesTheTweensAndTheSystemIsCurrent) {
  EXPECT_EQ(TweenManager::Current(), &system->manager());
  TweenMove(t(), glm::vec3(2.0f, 4.0f, 0.0f), 8 * FRAME).SetEase(Ease::Linear);
  Step(4);
  EXPECT_FLOAT_EQ(t().position().x, 1.0f);
  EXPECT_FLOAT_EQ(t().position().y, 2.0f);
  Step(4);
  EXPECT_EQ(t().position(), glm::vec3(2.0f, 4.0f, 0.0f));
}

TEST_F(TransformTweenTest, AxisMovesTouchOnlyTheirAxisAndRunTogether) {
  GameObject* parent = scene.CreateGameObject("parent");
  parent->transform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  t().SetParent(&parent->transform(), false);
  t().SetLocalPosition(glm::vec3(1.0f, 1.0f, 5.0f));
  TweenLocalMoveX(t(), 3.0f, 8 * FRAME).SetEase(Ease::Linear);
  TweenMoveY(t(), -1.0f, 4 * FRAME).SetEase(Ease::Linear);
  // Half of the x move is done (1 to 3 gives 2), while the shorter y move has just ended.
  Step(4);
  EXPECT_FLOAT_EQ(t().localPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(t().position().y, -1.0f);
  EXPECT_FLOAT_EQ(t().localPosition().z, 5.0f);
  Step(4);
  EXPECT_EQ(t().localPosition(), glm::vec3(3.0f, -1.0f, 5.0f));
  // World x is the parent's 10 plus the local 3.
  EXPECT_FLOAT_EQ(t().position().x, 13.0f);
}

TEST_F(TransformTweenTest, ScaleAndRelativeLocalMove) {
  TweenScale(t(), 1.3f, 4 * FRAME);
  TweenLocalMove(t(), glm::vec3(0.0f, 20.0f, 0.0f), 4 * FRAME).SetRelative();
  Step(4);
  EXPECT_EQ(t().localScale(), glm::vec3(1.3f));
  EXPECT_EQ(t().localPosition(), glm::vec3(0.0f, 20.0f, 0.0f));
}

TEST_F(TransformTweenTest, EulerRotationTakesTheShortWay) {
  // From 0 to 270 degrees is a quarter turn clockwise.
  TweenRotate(t(), glm::vec3(0.0f, 0.0f, 270.0f), 8 * FRAME).SetEase(Ease::Linear);
  Step(4);
  EXPECT_NEAR(ScreenAngle(), -45.0f, 1e-3f);
  Step(4);
  EXPECT_NEAR(ScreenAngle(), -90.0f, 1e-3f);
  // Asked for the long way, it turns through 135 degrees half-way.
  t().SetEulerAngles(glm::vec3(0.0f));
  TweenRotate(t(), glm::vec3(0.0f, 0.0f, 270.0f), 8 * FRAME, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  Step(4);
  EXPECT_NEAR(ScreenAngle(), 135.0f, 1e-3f);
}

TEST_F(TransformTweenTest, IncrementalRotationContinuesFromWhereTheLastEnded) {
  // Three quarter turns towards 270, each continuing from the last.
  int steps = 0;
  TweenLocalRotate(t(), glm::vec3(0.0f, 0.0f, 270.0f), 2 * FRAME)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Incremental)
      .OnStepComplete([&] { ++steps; });
  // Each loop adds the same short turn of -90, giving -90, -180 and -270, which ScreenAngle reads
  // as -90, 180 of either sign, and 90.
  Step(2);
  EXPECT_NEAR(ScreenAngle(), -90.0f, 1e-3f);
  Step(2);
  EXPECT_NEAR(std::abs(ScreenAngle()), 180.0f, 1e-3f);
  Step(2);
  EXPECT_NEAR(ScreenAngle(), 90.0f, 1e-3f);
  EXPECT_EQ(steps, 3);
}

TEST_F(TransformTweenTest, QuaternionRotationTakesTheShortWay) {
  // From 170 to -170 is 20 degrees through 180 or 340 degrees through 0.
  t().SetRotation(glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 0, 1)));
  TweenRotateQuaternion(t(), glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 0, 1)),
                        8 * FRAME)
      .SetEase(Ease::Linear);
  Step(4);
  EXPECT_NEAR(std::abs(ScreenAngle()), 180.0f, 1e-3f);  // through 180, not through 0
}

TEST_F(TransformTweenTest, ATweenDiesSilentlyWithItsObject) {
  int calls = 0;
  // Both callbacks raise the same counter, so a final 0 shows that neither ran.
  TweenMoveX(t(), 5.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  // A sequence dies with any object it animates.
  GameObject* other = scene.CreateGameObject("other");
  float kept = 0.0f;
  float* k = &kept;
  Sequence seq = TweenSequence()
                     .Append(TweenScale(other->transform(), 2.0f, 1.0f))
                     .Join(TweenTo([k] { return *k; }, [k](float v) { *k = v; }, 1.0f, 1.0f));
  Step(2);
  // The move, the scale and the plain value tween; the sequence itself is not in this count.
  const int before = system->manager().TweenCount();
  EXPECT_EQ(before, 3);
  scene.Destroy(object);
  scene.Destroy(other);
  Step();  // destroyed at the end of this frame
  Step();
  EXPECT_EQ(calls, 0);
  // The value tween in the sequence has no object of its own, yet it goes too, because the scale
  // beside it lost its object.
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(system->manager().TweenCount(), 0);
}

TEST_F(TransformTweenTest, KillByTransformStopsItsTweens) {
  TweenMoveX(t(), 5.0f, 1.0f);
  TweenScale(t(), 2.0f, 1.0f);
  GameObject* other = scene.CreateGameObject("other");
  TweenScale(other->transform(), 2.0f, 1.0f);
  Step();
  EXPECT_TRUE(IsTweening(&t()));
  EXPECT_EQ(KillTweens(&t()), 2);
  EXPECT_FALSE(IsTweening(&t()));
  EXPECT_TRUE(IsTweening(&other->transform()));
  // Read after the kill, so one more step would show any tween still writing to it.
  const glm::vec3 scale = t().localScale();
  Step();
  EXPECT_EQ(t().localScale(), scale);
}

struct Fader : Component {
  float alpha = 1.0f;
};

// How the UI and sprite helpers build on the generic tween.
TEST_F(TransformTweenTest, ValueTweensBoundToAComponent) {
  Fader* f = object->AddComponent<Fader>();
  auto fade = [f](float to) {
    // The getter and setter keep a raw pointer to the component, so the tween must not outlive it.
    // Passing *f first is what binds the two.
    return TweenTo(*f, [f] { return f->alpha; }, [f](float a) { f->alpha = a; }, to, 1.0f);
  };
  fade(0.0f);
  Step();
  EXPECT_LT(f->alpha, 1.0f);
  EXPECT_TRUE(IsTweening(f));
  EXPECT_EQ(KillTweens(f), 1);

  int calls = 0;
  fade(1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  // Only the component goes; its object stays alive. That alone must end the tween, again without
  // callbacks.
  scene.Destroy(f);
  Step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(system->manager().TweenCount(), 0);
}

TEST_F(TransformTweenTest, IndependentTweensRunWhileTimeIsStopped) {
  scene.time().timeScale = 0.0f;
  TweenMoveX(t(), 1.0f, 4 * FRAME).SetEase(Ease::Linear).SetUpdate(true);
  TweenMoveY(t(), 1.0f, 4 * FRAME).SetEase(Ease::Linear);
  Step(2);
  // Two of four frames by unscaled time. The y move follows the scaled time, which stands still.
  EXPECT_FLOAT_EQ(t().position().x, 0.5f);
  EXPECT_EQ(t().position().y, 0.0f);
}

}  // namespace
}  // namespace engine
