/*
 * Passes a trigger name to the animator and skips a null one.
 */
#include "worm/HeadAnimatorTrigger.h"

#include "platform/anim/Animator.h"

namespace quimbly {

void FireHeadAnimatorTrigger(engine::Animator* animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

}  // namespace quimbly
