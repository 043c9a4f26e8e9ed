#pragma once
// Base of everything the worm can touch inside a level module. By default a trigger entered by a
// worm body collider ("Player") hands the worm to InfluenceWorm.
#include "platform/core/Component.h"

namespace engine {
class Collider2D;
}

namespace quimbly {

class WormController;
class WormMovement;

class Obstacle : public engine::Component {
 public:
  static constexpr const char* PLAYER_TAG = "Player";
  static constexpr const char* WORM_BONE_TAG = "WormBone";

  // What the obstacle does to the worm; nothing in the base.
  virtual void InfluenceWorm(WormController& worm);

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  // The worm a collider belongs to (a controller among its ancestors), or nullptr.
  static WormController* FindWormController(const engine::Collider2D& collider);
  static WormMovement* FindWormMovement(const engine::Collider2D& collider);
  static bool IsPlayer(const engine::Collider2D& collider);
  static bool IsWormBone(const engine::Collider2D& collider);
};

}  // namespace quimbly
