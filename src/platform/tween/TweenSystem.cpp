/*
 * Hands both frame deltas to the manager this system owns, ignoring the scene.
 */
#include "platform/tween/TweenSystem.h"

namespace engine {

void TweenSystem::OnTweens(Scene&, float deltaTime, float unscaledDeltaTime) {
  manager_.Update(deltaTime, unscaledDeltaTime);
}

}  // namespace engine
