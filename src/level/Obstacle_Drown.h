#pragma once
// The water's surface: the worm's head drowns when it reaches it. Every collider without a
// worm-bone component counts, so the trigger must only ever meet the worm.
#include "level/Obstacle.h"

namespace quimbly {

class Obstacle_Drown : public Obstacle {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void InfluenceWorm(WormController& worm) override;
};

}  // namespace quimbly
