#pragma once
// Slime: the worm is slowed while any of its body colliders is inside a slime area. Overlapping
// areas count together: leaving one while still inside another keeps the worm slowed.
#include "level/Obstacle.h"

namespace quimbly {

class Obstacle_Slow : public Obstacle {
 public:
  float slowModifier = 0.75f;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  int CollidersEntered() const { return collidersEntered; }

 private:
  static bool AnotherAreaHoldsTheWorm(const Obstacle_Slow* except);

  int collidersEntered = 0;
};

}  // namespace quimbly
