/*
 * Each enable plays the idle state from a random normalized time between its start and its end.
 */
#include "level/Wind.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace quimbly {

void Wind::OnEnable() {
  if (auto* animator = gameObject().GetComponent<engine::Animator>())
    animator->Play(WIND_IDLE_STATE, -1, engine::Random::Range(0.0f, 1.0f));
}

}  // namespace quimbly
