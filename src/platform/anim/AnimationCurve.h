#pragma once
// A keyframed float curve: constant (step), linear or hermite between keys; the first and last
// keys hold before and after the curve.
#include <vector>

namespace engine {

enum class CurveInterpolation { Constant, Linear, Hermite };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope (value per second) arriving at the key; hermite only
  float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
 public:
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  std::vector<Keyframe> keys;  // ascending time

  float Evaluate(float time) const;
  // Catmull-Rom slopes (flat at both ends) for hermite keys that were given none.
  void SmoothTangents();
};

}  // namespace engine
