#pragma once
// The tutorial's killing obstacle: touching it ends the tutorial run, which can only be restarted.
#include "level/Obstacle.h"

namespace quimbly {

class Obstacle_Tutorial : public Obstacle {
 public:
  void InfluenceWorm(WormController& worm) override;
};

}  // namespace quimbly
