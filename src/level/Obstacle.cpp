/*
 * Routes a trigger contact to the obstacle's effect: the collider's tag decides whether it counts,
 * then the worm's controller is looked up through its ancestors and passed to InfluenceWorm.
 * Derived classes override that effect and share the static lookups.
 */
#include "level/Obstacle.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "worm/WormController.h"

namespace quimbly {

void Obstacle::InfluenceWorm(WormController&) {}

void Obstacle::OnTriggerEnter2D(engine::Collider2D& other) {
  // Taken already: a second worm collider in the same step must not take it again.
  if (gameObject().IsDestroying() || !IsPlayer(other)) return;
  // A tagged collider with no controller above it is ignored.
  if (WormController* worm = FindWormController(other)) InfluenceWorm(*worm);
}

WormController* Obstacle::FindWormController(const engine::Collider2D& collider) {
  return collider.gameObject().GetComponentInParent<WormController>();
}

WormMovement* Obstacle::FindWormMovement(const engine::Collider2D& collider) {
  WormController* worm = FindWormController(collider);
  // A missing worm gives nullptr, not a crash.
  return worm ? worm->GetWormMovement() : nullptr;
}

bool Obstacle::IsPlayer(const engine::Collider2D& collider) { return collider.gameObject().CompareTag(PLAYER_TAG); }

bool Obstacle::IsWormBone(const engine::Collider2D& collider) {
  return collider.gameObject().CompareTag(WORM_BONE_TAG);
}

}  // namespace quimbly
