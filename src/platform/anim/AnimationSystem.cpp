/*
 * Holds raw pointers to a scene's registered animators and advances each one per frame, with
 * scaled or unscaled time as the animator asks. Unregistering only empties a slot, and the slots
 * are erased after the walk, so indices hold while events change the list.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace engine {

AnimationSystem& AnimationSystem::For(Scene& scene) {
  if (AnimationSystem* s = scene.GetSystem<AnimationSystem>()) return *s;
  return *scene.AddSystem<AnimationSystem>();
}

void AnimationSystem::Register(Animator* animator) {
  // A second entry would advance the animator twice a frame.
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
    animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
  // Events may disable animators while the list is walked: empty the slot, compact later.
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  *it = nullptr;
  compact_ = true;
}

std::size_t AnimationSystem::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                [](Animator* a) { return a != nullptr; }));
}

void AnimationSystem::OnTweens(Scene&, float deltaTime, float unscaledDeltaTime) {
  // Animators enabled during this walk start next frame.
  const std::size_t n = animators_.size();
  // Walked by index, because Register may grow the vector during the walk and invalidate
  // iterators.
  for (std::size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (a) a->Advance(a->unscaledTime ? unscaledDeltaTime : deltaTime);
  }
  if (compact_) {
    std::erase(animators_, nullptr);
    compact_ = false;
  }
}

}  // namespace engine
