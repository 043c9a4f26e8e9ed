#pragma once
// Easing curves: map a tween's normalised time t in [0, 1] to its progress (0 at t = 0, 1 at
// t = 1; Back and Elastic overshoot in between).
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // Blinks between 0 and 1: `amplitude` is the number of legs (odd ends on 1, even on 0), each
  // leg linear (Flash), accelerating (InFlash), decelerating (OutFlash) or both (InOutFlash).
  Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutFlash) + 1;

// The ease a tween gets when none is set: out-quad, 1 - (1 - t)^2.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// Back's overshoot (about 10 %); Elastic reads it as its amplitude (values below 1 count as 1).
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;
// Elastic's period as a fraction of the duration; 0 means the default 0.3 (0.45 for InOut).
inline constexpr float DEFAULT_PERIOD = 0.0f;

using EaseFunction = float (*)(float t);

// `amplitude` is Back's overshoot, Elastic's amplitude or Flash's leg count; `period` is
// Elastic's period (fraction of the duration).
float EaseValue(Ease ease, float t, float amplitude = DEFAULT_OVERSHOOT,
                float period = DEFAULT_PERIOD);

const char* EaseName(Ease ease);

}  // namespace engine
