#include "level/Obstacle_Drown.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "worm/WormBoneCollider.h"
#include "worm/WormController.h"

namespace quimbly {

void Obstacle_Drown::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().GetComponent<WormBoneCollider>()) return;
  // Something that is not a worm has nobody to drown.
  if (WormController* worm = FindWormController(other)) InfluenceWorm(*worm);
}

void Obstacle_Drown::InfluenceWorm(WormController& worm) { worm.Die(true, this); }

}  // namespace quimbly
