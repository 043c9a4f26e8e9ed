/*
 * Samples the easing curves as plain functions of time from 0 to 1. One test sweeps the whole enum
 * for exact ends and finite values, another compares single points with results worked out by
 * hand, and the rest look at what the third argument does: how far a Back ease overshoots, and how
 * many legs a Flash has.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace engine {
namespace {

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneWithoutNaN) {
  // The casts need the enum to run from 0 without gaps, and the amplitude choice below needs the
  // Flash eases to come last in it.
  for (int i = 0; i < EASE_COUNT; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(ease));
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    // Flash with one leg (an odd count) ends on 1 like the others.
    const float amplitude = ease >= Ease::Flash ? 1.0f : DEFAULT_OVERSHOOT;
    EXPECT_EQ(EaseValue(ease, 1.0f, amplitude), 1.0f);
    for (int k = 0; k <= 100; ++k) {
      const float v = EaseValue(ease, static_cast<float>(k) / 100.0f, amplitude);
      ASSERT_TRUE(std::isfinite(v)) << "t=" << k / 100.0f;
      // The bounds are loose on purpose: Back and Elastic leave the range 0 to 1.
      ASSERT_GT(v, -1.0f);
      ASSERT_LT(v, 2.0f);
    }
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The circle rows use 3-4-5 triangles: InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutCirc at
  // 0.4 is sqrt(1 - 0.36) = 0.8. InExpo at 0.5 is 2^-5 = 1/32.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},  // the default: 1 - (1 - t)^2
      {Ease::OutQuad, 0.2f, 0.36f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first touch of the ground
      {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "t=" << c.t;
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  float minIn = 1.0f, maxOut = 0.0f, maxElastic = 0.0f;
  for (int k = 0; k <= 1000; ++k) {
    const float t = static_cast<float>(k) / 1000.0f;
    // The lowest point of InBack lies near t = 0.42, between the ends, so the curve is scanned in
    // steps of a thousandth.
    minIn = std::min(minIn, EaseValue(Ease::InBack, t));
    maxOut = std::max(maxOut, EaseValue(Ease::OutBack, t));
    maxElastic = std::max(maxElastic, EaseValue(Ease::OutElastic, t));
  }
  // The classic overshoot 1.70158 swings about 10 % past the ends.
  EXPECT_NEAR(minIn, -0.1f, 0.005f);
  EXPECT_NEAR(maxOut, 1.1f, 0.005f);
  EXPECT_GT(maxElastic, 1.05f);
  // A larger overshoot swings further.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 3.0f), EaseValue(Ease::OutBack, 0.6f));
}

TEST(Ease, FlashBlinksItsLegCount) {
  // Three legs: up, down, up.
  EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f / 3.0f, 3.0f), 1.0f, 1e-5f);
  // Each leg lasts a third, so 0.5 is halfway down the second leg.
  EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, 3.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(EaseValue(Ease::Flash, 2.0f / 3.0f, 3.0f), 0.0f, 1e-5f);
  EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, 3.0f), 1.0f);
  // An even count ends where it began.
  EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, 2.0f), 0.0f);
}

}  // namespace
}  // namespace engine
