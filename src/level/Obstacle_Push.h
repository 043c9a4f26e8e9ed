#pragma once
// A bumper: a solid body the worm bounces off, with a trigger around it that holds the worm
// against the wind's drift while any worm collider is inside.
#include "level/Obstacle.h"

namespace quimbly {

class Obstacle_Push : public Obstacle {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  int WormBonesTriggersEntered() const { return wormBonesTriggersEntered; }

 private:
  int wormBonesTriggersEntered = 0;
};

}  // namespace quimbly
