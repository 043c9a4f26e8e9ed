/*
 * Hands the leaf to the worm as food or, after SwapToGem, as gems, with pointsWeight as the amount
 * either way.
 */
#include "level/Obstacle_Food.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "worm/WormController.h"

namespace quimbly {

void Obstacle_Food::Awake() {
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
}

void Obstacle_Food::InfluenceWorm(WormController& worm) {
  // A template without a builder means no effect; the leaf is still consumed.
  if (collectedParticles.build) {
    engine::GameObject* particles =
        scene().Instantiate(collectedParticles, transform().position() + collectedParticlesOffset);
    scene().Destroy(particles, PARTICLES_LIFETIME);
  }
  // Both destroy the leaf.
  if (swaped) worm.EatGem(&gameObject(), pointsWeight);
  else worm.Eat(&gameObject(), pointsWeight);
}

void Obstacle_Food::SwapToGem() {
  if (engine::SpriteRenderer* renderer = spriteRenderer.Get(); renderer && gemSprite) renderer->sprite = gemSprite;
  // Set even when the renderer or the gem picture is absent: how the leaf is collected does not
  // depend on its picture.
  swaped = true;
}

}  // namespace quimbly
