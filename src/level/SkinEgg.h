#pragma once
// The skin egg of a special level: carried to the level end it gives the level's skin. Only the
// first egg of a special level takes part; when the skin is owned already the egg turns into a
// super ruby (GemToCarry) on the spot.
#include "cosmetics/Rarity.h"
#include "level/ObjectToCarry.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace quimbly {

class SkinEgg : public ObjectToCarry {
 public:
  Rarity skinRarity = Rarity::Common;  // for the level designer's eyes only
  engine::Template gemToCarryTemplate;
  engine::SpritePtr greyEggVersion;
  engine::Handle<engine::SpriteRenderer> eggSprite;
  int skinID = -1;  // -1: no skin to give

  void OnEnable() override;

  void SetSkinID();
  void TieToWorm(WormMeshGenerator& generator) override;
  void Drop() override;
  void CollectEgg();
  // Raised with the skin an egg brought to a level end gives (the reveal listens).
  static engine::Event<int>& SkinCollected();
  void DestroyMe();

 private:
  bool placed = false;
};

}  // namespace quimbly
