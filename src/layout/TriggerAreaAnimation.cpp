/*
 * The first collider to enter starts a coroutine that flips two animator bools on a fixed period,
 * and the last to leave stops it and settles on the end state.
 */
#include "layout/TriggerAreaAnimation.h"

#include "game_flow/RunWorm.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace quimbly {

void TriggerAreaAnimation::OnTriggerEnter2D(engine::Collider2D& other) {
  // Other colliders are counted too but leave the remembered worm in place.
  if (RunWorm* w = other.gameObject().GetComponentInParent<RunWorm>()) worm = w;
  if (++triggersEntered != 1) return;
  running = true;
  routine = StartCoroutine(Alternate());
}

void TriggerAreaAnimation::OnTriggerExit2D(engine::Collider2D& other) {
  (void)other;
  if (triggersEntered == 0) return;  // left without having been counted in
  if (--triggersEntered != 0) return;
  // Left running, the loop could set the start state again after everything has gone.
  if (running) StopCoroutine(routine);
  running = false;
  PlayEnd();
}

void TriggerAreaAnimation::PlayEnd() {
  startOn = false;
  if (engine::Animator* animator = animatorToTrigger.Get()) {
    animator->SetBool(startAnimationBool, false);
    animator->SetBool(endAnimationBool, true);
  }
}

engine::Routine TriggerAreaAnimation::Alternate() {
  while (true) {
    const RunWorm* w = worm.Get();
    // startOn makes the states alternate: a worm that keeps moving gets start at 0 s, end at 0.5 s
    // and start again at 1 s.
    if (!w || !w->IsMoving() || startOn) {
      PlayEnd();
    } else {
      startOn = true;
      if (engine::Animator* animator = animatorToTrigger.Get()) {
        animator->SetBool(startAnimationBool, true);
        animator->SetBool(endAnimationBool, false);
      }
    }
    co_await engine::Seconds{PERIOD_SECONDS};
  }
}

}  // namespace quimbly
