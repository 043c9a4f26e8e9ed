/*
 * Kills on body contact and counts the tail bones inside the trigger. A bone's entry blocks the
 * worm's drag, and an exit that brings the count down to zero frees it.
 */
#include "level/Obstacle_Deadly.h"

#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

void Obstacle_Deadly::OnTriggerEnter2D(engine::Collider2D& other) {
  if (IsPlayer(other)) {
    if (WormController* worm = FindWormController(other)) InfluenceWorm(*worm);
  } else if (IsWormBone(other)) {
    if (WormMovement* movement = FindWormMovement(other)) movement->BlockDrag();
    ++wormBonesTriggersEntered;
  }
}

void Obstacle_Deadly::OnTriggerExit2D(engine::Collider2D& other) {
  if (!IsWormBone(other)) return;
  --wormBonesTriggersEntered;
  // With three bones inside, two exits leave the count at 1 and the drag blocked.
  if (wormBonesTriggersEntered <= 0)
    if (WormMovement* movement = FindWormMovement(other)) movement->UnblockDrag();
}

void Obstacle_Deadly::InfluenceWorm(WormController& worm) { worm.Die(false, this); }

}  // namespace quimbly
