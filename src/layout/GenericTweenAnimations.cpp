/*
 * Builds both animations the same way: stop the object's running tweens, chain the scale steps,
 * then let Finish attach the target and the end action. That shared target is what lets a later
 * call find and stop an earlier animation.
 */
#include "layout/GenericTweenAnimations.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace quimbly {

namespace {
// Bound to the object's transform, so a new animation of it can replace this one.
void Finish(engine::Sequence sequence, engine::Transform& object, std::function<void()> end) {
  sequence.SetTarget(&object, object.gameObject());
  // An empty std::function throws when called, so it is never attached.
  if (end) sequence.OnComplete([end = std::move(end)] { end(); });
}
}  // namespace

void GenericTweenAnimations::ScaleAppearAnimation(engine::Transform& object, float delay,
                                                  std::function<void()> onAnimationEnd) {
  engine::KillTweens(&object);
  // Set right away, not as part of the sequence, so the object stays invisible during the delay.
  object.SetLocalScale(glm::vec3(0.0f));
  // The steps take 0.2 + 0.4 + 0.2 = 0.8 seconds after the delay.
  engine::Sequence sequence = engine::TweenSequence()
                                  .Append(engine::TweenScale(object, APPEAR_OVERSHOOT, 0.2f))
                                  .Append(engine::TweenScale(object, APPEAR_UNDERSHOOT, 0.4f))
                                  .Append(engine::TweenScale(object, 1.0f, 0.2f))
                                  .SetDelay(delay);
  Finish(sequence, object, std::move(onAnimationEnd));
}

void GenericTweenAnimations::ScaleDisappearAnimation(engine::Transform& object, float delay,
                                                     std::function<void()> onAnimationEnd) {
  engine::KillTweens(&object);
  // Starts from whatever scale the object has, so it can cut into a half-finished appear; it takes
  // 0.6 seconds after the delay.
  engine::Sequence sequence = engine::TweenSequence()
                                  .Append(engine::TweenScale(object, APPEAR_OVERSHOOT, 0.2f))
                                  .Append(engine::TweenScale(object, 0.0f, 0.4f))
                                  .SetDelay(delay);
  Finish(sequence, object, std::move(onAnimationEnd));
}

}  // namespace quimbly
