#pragma once
// Spikes: the body dies on contact; tail segments inside hold the worm against the wind's drift.
#include "level/Obstacle.h"

namespace quimbly {

class Obstacle_Deadly : public Obstacle {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void InfluenceWorm(WormController& worm) override;

  int WormBonesTriggersEntered() const { return wormBonesTriggersEntered; }

 private:
  int wormBonesTriggersEntered = 0;
};

}  // namespace quimbly
