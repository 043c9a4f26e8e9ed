/*
 * Fires its event on the first player-tagged contact; the flag is set before invoking, so a
 * repeated contact cannot fire it again.
 */
#include "level/VisualTransitionMask.h"

#include "level/Obstacle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"

namespace quimbly {

void VisualTransitionMask::OnTriggerEnter2D(engine::Collider2D& other) {
  if (colliderTriggered || !other.gameObject().CompareTag(Obstacle::PLAYER_TAG)) return;
  colliderTriggered = true;
  visualTransitionMaskReached.Invoke();
  scene().Destroy(&gameObject());
}

}  // namespace quimbly
