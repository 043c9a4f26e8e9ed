/*
 * Moves the target along a sine in local y and sets it back to height zero on destruction.
 */
#include "level/PrizeIdleBob.h"

#include <cmath>

#include "platform/core/Time.h"

namespace quimbly {

void PrizeIdleBob::Update() {
  engine::Transform* t = target ? &target->transform() : nullptr;
  if (!t) return;
  time += engine::Time::deltaTime();
  const float phase = 6.2831853f * time / PERIOD;
  // At 0.3 s, a quarter of the period, the sine is 1 and the height 0.15. Local x is held at 0 and
  // z is kept.
  t->SetLocalPosition({0.0f, AMPLITUDE * std::sin(phase), t->localPosition().z});
}

void PrizeIdleBob::OnDestroy() {
  if (engine::Transform* t = target ? &target->transform() : nullptr) t->SetLocalPosition({0.0f, 0.0f, t->localPosition().z});
}

}  // namespace quimbly
