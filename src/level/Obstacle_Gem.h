#pragma once
// A gem lying in the soil: adds its gems to the run and disappears.
#include "level/Obstacle.h"

namespace quimbly {

class Obstacle_Gem : public Obstacle {
 public:
  int pointsWeight = 1;

  void InfluenceWorm(WormController& worm) override;
};

}  // namespace quimbly
