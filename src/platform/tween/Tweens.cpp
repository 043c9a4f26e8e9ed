/*
 * Free functions that look up the current TweenManager on each call and forward to it, returning
 * an empty result when there is none.
 */
#include "platform/tween/Tweens.h"

namespace engine {

void SetTweenCapacity(int tweens, int sequences) {
  // With no current manager the request is dropped, not kept for a later one.
  if (TweenManager* manager = TweenManager::Current()) manager->SetCapacity(tweens, sequences);
}

Sequence TweenSequence() {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->CreateSequence() : Sequence();
}

int KillTweens(const void* target, bool complete) {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->Kill(target, complete) : 0;
}

bool IsTweening(const void* target) {
  TweenManager* manager = TweenManager::Current();
  return manager && manager->IsTweening(target);
}

}  // namespace engine
