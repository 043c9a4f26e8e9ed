#pragma once
// A flying blade: it flies down the column toward the worm, announced by a HUD sign until it
// comes into view, and cuts like any cutting tool. It freezes in the air while the game is paused
// or the shop is open.
#include "level/Obstacle_Cut.h"

namespace quimbly {

class Obstacle_Alert : public Obstacle_Cut {
 public:
  static constexpr float MOVING_SPEED = 8.1f;

  engine::Handle<engine::GameObject> correlatingAlertSign;
  bool allowedToMove = true;

  void OnEnable() override;
  void FixedUpdate() override;
  void OnBecameVisible() override;
  void OnDestroy() override;

 protected:
  void HandleGameStateChanged() override;

 private:
  void DestroyAlertSign();

  bool seen = false;
};

}  // namespace quimbly
