/*
 * Computes the progress of a tween for each easing curve. EaseValue settles the ends, then picks a
 * formula; the helpers mostly hold one half of a family, and the other half is its mirror, 1 - f(1
 * - t). In-out curves squeeze one half into t below 0.5 and the mirrored half into the rest. The
 * functions keep no state between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

float PowIn(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}
float PowOut(float t, int n) { return 1.0f - PowIn(1.0f - t, n); }
float PowInOut(float t, int n) {
  // The halves meet at 0.5. For t = 0.75 and n = 2 the second gives 1 - 0.5 * 0.5^2 = 0.875.
  return t < 0.5f ? 0.5f * PowIn(2.0f * t, n) : 1.0f - 0.5f * PowIn(2.0f - 2.0f * t, n);
}

float BounceOut(float t) {
  constexpr float N = 7.5625f;
  constexpr float D = 2.75f;
  // N is D squared, so this first parabola reaches 1 just at t = 1 / D. Each later piece moves t
  // to the middle of its bounce and lifts the curve so that its edges touch 1: in the second, N *
  // (0.5 / D)^2 + 0.75 = 1.
  if (t < 1.0f / D) return N * t * t;
  if (t < 2.0f / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

// Negative while t is below s / (s + 1), about 0.63 for the default overshoot; exactly 1 at t = 1
// for any s.
float BackIn(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

// A decaying sine that starts at 0 and settles on 1; the phase makes it start exactly at 0 for
// any amplitude of 1 or more.
float ElasticOut(float t, float amplitude, float period) {
  if (t <= 0.0f) return 0.0f;
  // The sine has only decayed to at most a / 1024 by now, so the end value is returned outright.
  if (t >= 1.0f) return 1.0f;
  // Below 1, asin would get an argument above 1 and give NaN.
  const float a = std::max(amplitude, 1.0f);
  // At t = 0 the sine is then -1 / a, and 1 + a * (-1 / a) = 0. The period must not be 0;
  // EaseValue replaces such values before calling.
  const float phase = period / TWO_PI * std::asin(1.0f / a);
  return 1.0f + a * std::exp2(-10.0f * t) * std::sin((t - phase) * TWO_PI / period);
}

// `legs` straight runs between 0 and 1; `shape` bends each run.
float FlashValue(float t, float amplitude, int shape) {
  // The default amplitude 1.70158 rounds to 2 legs, so a flash left at its defaults ends on 0.
  const int legs = std::max(1, static_cast<int>(std::lround(amplitude)));
  const float scaled = t * static_cast<float>(legs);
  // At t = 1 `scaled` equals `legs`; the cap keeps the last leg, with u = 1. Three legs then end
  // on 1, two on 0.
  const int leg = std::min(legs - 1, static_cast<int>(scaled));
  float u = scaled - static_cast<float>(leg);
  if (shape == 1) u = u * u;
  if (shape == 2) u = 1.0f - (1.0f - u) * (1.0f - u);
  if (shape == 3) u = PowInOut(u, 2);
  return (leg % 2 == 0) ? u : 1.0f - u;
}

}  // namespace

float EaseValue(Ease ease, float t, float amplitude, float period) {
  // Exact ends for every curve, so a finished tween sits exactly on its end value.
  const bool flash = ease >= Ease::Flash;
  if (t <= 0.0f) return 0.0f;
  // Flash curves go on, since an even number of legs ends on 0. The test for them relies on the
  // Flash values staying last in the enum.
  if (t >= 1.0f && !flash) return 1.0f;
  t = std::min(t, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
    case Ease::OutSine: return std::sin(t * HALF_PI);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * PI));
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);
    // The formula alone would give 2^-10 at t = 0, not 0.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                      : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: {
      const float u = 2.0f * t;
      return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - u * u))
                      : 0.5f * (1.0f + std::sqrt(1.0f - (u - 2.0f) * (u - 2.0f)));
    }
    case Ease::InElastic: {
      const float p = period > 0.0f ? period : 0.3f;
      return 1.0f - ElasticOut(1.0f - t, amplitude, p);
    }
    case Ease::OutElastic: return ElasticOut(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: {
      // Each half runs on doubled time, so 0.45 here spans 0.225 of the whole duration.
      const float p = period > 0.0f ? period : 0.45f;
      return t < 0.5f ? 0.5f * (1.0f - ElasticOut(1.0f - 2.0f * t, amplitude, p))
                      : 0.5f + 0.5f * ElasticOut(2.0f * t - 1.0f, amplitude, p);
    }
    case Ease::InBack: return BackIn(t, amplitude);
    case Ease::OutBack: return 1.0f - BackIn(1.0f - t, amplitude);
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, which would halve the overshoot too. The default grows to
      // about 2.595, which dips about 0.2 and, halved, gives the same 10 % as InBack.
      const float s = amplitude * 1.525f;
      return t < 0.5f ? 0.5f * BackIn(2.0f * t, s) : 1.0f - 0.5f * BackIn(2.0f - 2.0f * t, s);
    }
    case Ease::InBounce: return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t))
                      : 0.5f + 0.5f * BounceOut(2.0f * t - 1.0f);
    case Ease::Flash: return FlashValue(t, amplitude, 0);
    case Ease::InFlash: return FlashValue(t, amplitude, 1);
    case Ease::OutFlash: return FlashValue(t, amplitude, 2);
    case Ease::InOutFlash: return FlashValue(t, amplitude, 3);
  }
  // Reached only by a value outside the enum, which then runs as linear.
  return t;
}

const char* EaseName(Ease ease) {
  // Must follow the order of the enum. A name left out still compiles: later names shift and the
  // last entry becomes null.
  static const char* const NAMES[EASE_COUNT] = {
      "Linear",     "InSine",      "OutSine",      "InOutSine",  "InQuad",     "OutQuad",
      "InOutQuad",  "InCubic",     "OutCubic",     "InOutCubic", "InQuart",    "OutQuart",
      "InOutQuart", "InQuint",     "OutQuint",     "InOutQuint", "InExpo",     "OutExpo",
      "InOutExpo",  "InCirc",      "OutCirc",      "InOutCirc",  "InElastic",  "OutElastic",
      "InOutElastic", "InBack",    "OutBack",      "InOutBack",  "InBounce",   "OutBounce",
      "InOutBounce", "Flash",      "InFlash",      "OutFlash",   "InOutFlash"};
  const int i = static_cast<int>(ease);
  return (i >= 0 && i < EASE_COUNT) ? NAMES[i] : "?";
}

}  // namespace engine
