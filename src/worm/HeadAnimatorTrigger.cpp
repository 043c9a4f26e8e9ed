#include "worm/HeadAnimatorTrigger.h"

// The animation module may land after this file; until then the head simply has no animator.
#if __has_include("platform/anim/Animator.h")
#include "platform/anim/Animator.h"
#define QUIMBLY_HAS_ANIMATOR 1
#endif

namespace quimbly {

void FireHeadAnimatorTrigger(engine::Animator* animator, const char* trigger) {
#ifdef QUIMBLY_HAS_ANIMATOR
  if (animator) animator->SetTrigger(trigger);
#else
  (void)animator;
  (void)trigger;
#endif
}

}  // namespace quimbly
