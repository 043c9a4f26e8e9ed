#pragma once
// A leaf: eaten on contact (feeds growth), or collected as gems once its level turned it into one.
#include <glm/vec3.hpp>

#include "level/Obstacle.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace quimbly {

class Obstacle_Food : public Obstacle {
 public:
  int pointsWeight = 1;
  engine::SpritePtr gemSprite;
  engine::Handle<engine::SpriteRenderer> spriteRenderer;  // its own picture; looked up when not set
  engine::Template collectedParticles;                     // the pick-up effect
  const glm::vec3 collectedParticlesOffset{0.0f, 0.2f, 0.0f};

  static constexpr float PARTICLES_LIFETIME = 0.3f;

  void Awake() override;
  void InfluenceWorm(WormController& worm) override;
  // Shows the gem picture; from now on the worm collects it as gems.
  void SwapToGem();
  bool Swaped() const { return swaped; }

 private:
  bool swaped = false;
};

}  // namespace quimbly
