/*
 * Evaluates a curve by binary search for the segment around a time, then steps, interpolates
 * linearly or applies the cubic hermite polynomial. SmoothTangents fills the slopes that the
 * hermite branch reads. Both need keys in ascending time.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  // This test and the next leave only times strictly inside the curve, so the search below always
  // has a key on both sides.
  if (!(time > keys.front().time)) return keys.front().value;  // also NaN
  if (time >= keys.back().time) return keys.back().value;
  // First key after `time`; the segment is [k0, k1).
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float span = k1.time - k0.time;
  if (interpolation == CurveInterpolation::Constant || span <= 0.0f) return k0.value;
  const float s = (time - k0.time) / span;
  if (interpolation == CurveInterpolation::Linear) return k0.value + (k1.value - k0.value) * s;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Slopes are per second, so they are multiplied by the span to fit s in 0..1.
  return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * k0.outTangent * span +
         (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * k1.inTangent * span;
}

void AnimationCurve::SmoothTangents() {
  const std::size_t n = keys.size();
  for (std::size_t i = 0; i < n; ++i) {
    float slope = 0.0f;
    if (i > 0 && i + 1 < n) {
      const float span = keys[i + 1].time - keys[i - 1].time;
      // Keys (0, 0), (1, 2), (2, 2) give the middle key a slope of (2 - 0) / (2 - 0) = 1.
      if (span > 0.0f) slope = (keys[i + 1].value - keys[i - 1].value) / span;
    }
    keys[i].inTangent = keys[i].outTangent = slope;
  }
}

}  // namespace engine
