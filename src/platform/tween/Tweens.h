#pragma once
// Tweens on the current manager (the scene's TweenSystem): the entry points for game code and
// for the helpers of other engine modules (anchored position, colour, alpha, fill amount).
//
//   TweenTo(*image, [img = image] { return img->fillAmount; },
//           [img = image](float v) { img->fillAmount = v; }, 1.0f, 1.0f);
//
// Without a current manager they return null handles, which are harmless.
#include <concepts>
#include <utility>

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

namespace engine {

// Called once at start-up: room for this many at once without allocating.
void SetTweenCapacity(int tweens, int sequences);

// Any float, vec2, vec3, vec4 (colour) or quaternion value through a getter and a setter.
template <TweenValue T, class G, class S>
Tween TweenTo(G getter, S setter, T endValue, float duration) {
  TweenManager* manager = TweenManager::Current();
  if (!manager) return Tween();
  return manager->To(std::move(getter), std::move(setter), endValue, duration);
}

// The same, bound to `target`: KillTweens(&target) stops it, and it dies with the object.
// (The key is the pointer as the caller's type gives it, so KillTweens(image) matches.)
template <class Target, TweenValue T, class G, class S>
  requires std::derived_from<Target, Object>
Tween TweenTo(const Target& target, G getter, S setter, T endValue, float duration) {
  if (!target.IsAlive()) return Tween();
  return TweenTo(std::move(getter), std::move(setter), endValue, duration)
      .SetTarget(static_cast<const void*>(&target), target);
}

Sequence TweenSequence();

// Kills every tween and sequence bound to `target` (see TweenManager::Kill); returns how many.
int KillTweens(const void* target, bool complete = false);
bool IsTweening(const void* target);

}  // namespace engine
