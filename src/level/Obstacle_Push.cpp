/*
 * Handles a solid collision and a surrounding trigger separately. A collision with the body pushes
 * the worm and blocks its drag. The trigger counts body and tail colliders together, blocks the
 * drag on entry and frees it when an exit brings the count to zero.
 */
#include "level/Obstacle_Push.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

void Obstacle_Push::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The contact count is checked here because the push direction is taken from contact 0.
  if (!collision.collider || !IsPlayer(*collision.collider) || collision.contactCount == 0) return;
  WormController* worm = FindWormController(*collision.collider);
  if (!worm) return;
  const glm::vec3 from = collision.gameObject().transform().position();
  const glm::vec2 toContact = collision.GetContact(0).point - glm::vec2(from);
  const float length = glm::length(toContact);
  // Only the direction is passed on: an offset of (0, 3) becomes (0, 1). An offset of almost no
  // length has no usable direction and would mean dividing by about zero.
  if (length > 1e-6f) worm->Push(glm::vec3(toContact / length, 0.0f));
  if (WormMovement* movement = worm->GetWormMovement()) movement->BlockDrag();
}

void Obstacle_Push::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!IsPlayer(other) && !IsWormBone(other)) return;
  if (WormMovement* movement = FindWormMovement(other)) movement->BlockDrag();
  ++wormBonesTriggersEntered;
}

void Obstacle_Push::OnTriggerExit2D(engine::Collider2D& other) {
  if (!IsPlayer(other) && !IsWormBone(other)) return;
  --wormBonesTriggersEntered;
  if (wormBonesTriggersEntered <= 0)
    if (WormMovement* movement = FindWormMovement(other)) movement->UnblockDrag();
}

}  // namespace quimbly
