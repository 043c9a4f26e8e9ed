/*
 * Latches on the worm's first contact and switches a target object on; the latch closes even
 * without a target.
 */
#include "layout/TriggerAreaActivator.h"

#include "game_flow/RunWorm.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace quimbly {

void TriggerAreaActivator::OnTriggerEnter2D(engine::Collider2D& other) {
  // Searching the parents lets colliders on the worm's children count.
  if (triggered || !other.gameObject().GetComponentInParent<RunWorm>()) return;
  triggered = true;
  if (engine::GameObject* target = gameObjectToActivate.Get()) target->SetActive(true);
}

}  // namespace quimbly
