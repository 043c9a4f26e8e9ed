/*
 * Checks curve evaluation on, between and beyond the keys, and on key lists with one key, no key
 * or two keys at one time. The table test samples a triangle built by Peak, so that one shape
 * shows how the interpolation modes differ. The other tests write their keys by hand, because they
 * need exact slopes or degenerate spacing.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::CurveInterpolation;

namespace {

AnimationCurve Peak(CurveInterpolation interpolation) {
  AnimationCurve c;
  c.interpolation = interpolation;
  c.keys = {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}};
  // Runs after the keys are set, since the slopes are worked out from them.
  if (interpolation == CurveInterpolation::Hermite) c.SmoothTangents();
  return c;
}

// Times outside the keys take the nearest end value: -1 and 9 both give 0. Constant holds the left
// key until the next key's time is reached, so 1.99 still gives 10. Hermite at 0.25 gives 10 * (3
// * 0.0625 - 2 * 0.015625) = 1.5625.
TEST(AnimationCurve, SamplesEachInterpolation) {
  struct Case {
    CurveInterpolation interpolation;
    float time;
    float expected;
  } cases[] = {
      {CurveInterpolation::Linear, -1.0f, 0.0f},
      {CurveInterpolation::Linear, 0.25f, 2.5f},
      {CurveInterpolation::Linear, 1.0f, 10.0f},
      {CurveInterpolation::Linear, 1.5f, 5.0f},
      {CurveInterpolation::Linear, 9.0f, 0.0f},
      {CurveInterpolation::Constant, 0.99f, 0.0f},
      {CurveInterpolation::Constant, 1.0f, 10.0f},
      {CurveInterpolation::Constant, 1.99f, 10.0f},
      {CurveInterpolation::Constant, 2.0f, 0.0f},
      // Flat slopes at every key (ends flat, the peak's neighbours equal): smoothstep shape.
      {CurveInterpolation::Hermite, 0.25f, 1.5625f},
      {CurveInterpolation::Hermite, 0.5f, 5.0f},
      {CurveInterpolation::Hermite, 1.0f, 10.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Peak(c.interpolation).Evaluate(c.time), c.expected, 1e-4f)
        << static_cast<int>(c.interpolation) << " at " << c.time;
}

TEST(AnimationCurve, HermiteFollowsGivenSlopes) {
  AnimationCurve c;
  c.interpolation = CurveInterpolation::Hermite;
  // The two zeros face away from the segment, so they have no effect between the keys.
  c.keys = {{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};  // slope 1 both ends: a line
  for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_NEAR(c.Evaluate(t), t, 1e-5f);
}

TEST(AnimationCurve, SingleAndCoincidentKeys) {
  AnimationCurve one;
  one.keys = {{0.5f, 3.0f}};
  EXPECT_EQ(one.Evaluate(0.0f), 3.0f);
  EXPECT_EQ(one.Evaluate(2.0f), 3.0f);
  AnimationCurve jump;  // two keys at one time: a jump, never a division by zero
  // At exactly 1.0 the later of the two keys wins, giving 5.
  jump.keys = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
  EXPECT_EQ(jump.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(jump.Evaluate(1.0f), 5.0f);
  // No keys at all evaluates to 0.
  EXPECT_EQ(AnimationCurve{}.Evaluate(1.0f), 0.0f);
}

}  // namespace
