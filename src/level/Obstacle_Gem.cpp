/*
 * Adds pointsWeight gems to the given worm, then has the scene destroy this object.
 */
#include "level/Obstacle_Gem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "worm/WormController.h"

namespace quimbly {

void Obstacle_Gem::InfluenceWorm(WormController& worm) {
  worm.AddGems(pointsWeight);
  scene().Destroy(&gameObject());
}

}  // namespace quimbly
