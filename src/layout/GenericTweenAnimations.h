#pragma once
// The two scale animations several screens share: a springy appear (0 -> 1.05 -> 0.95 -> 1) and a
// disappear (1.05 -> 0). The end action may be empty.
#include <functional>

namespace engine {
class Transform;
}

namespace quimbly {

struct GenericTweenAnimations {
  static constexpr float APPEAR_OVERSHOOT = 1.05f;
  static constexpr float APPEAR_UNDERSHOOT = 0.95f;

  static void ScaleAppearAnimation(engine::Transform& object, float delay, std::function<void()> onAnimationEnd = {});
  static void ScaleDisappearAnimation(engine::Transform& object, float delay,
                                      std::function<void()> onAnimationEnd = {});
};

}  // namespace quimbly
