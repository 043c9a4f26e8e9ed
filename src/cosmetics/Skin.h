#pragma once
// One skin of the catalogue: the worm's two materials, its eyes and blood, the accessory tied to
// it. A value record, copied out of the catalogue on every lookup.
#include <memory>

#include <glm/vec4.hpp>

#include "cosmetics/Rarity.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

namespace quimbly {

struct Skin {
  int skinID = 0;
  // Mesh material 0 (the body's base look) and its picture for the interface's previews.
  std::shared_ptr<engine::Material> skinMaterialBase;
  std::shared_ptr<engine::Sprite> skinBaseTexture;
  // Mesh material 1, the pattern that tiles along the body, and its preview picture.
  std::shared_ptr<engine::Material> skinMaterialTexture;
  std::shared_ptr<engine::Sprite> skinAdditionalTexture;
  // At death the skin's own death material replaces the base material
  // (`deathTextureChangesBaseTexture`) or else the pattern one.
  bool useDeathMaterial = false;
  std::shared_ptr<engine::Material> skinDeathMaterial;
  bool deathTextureChangesBaseTexture = false;
  // Keeps the base material of a dead worm from turning into the grey death material.
  bool doNotChangeBaseTextureWithDeath = false;
  int accessoireID = -1;  // in the skin-related accessories; -1: none
  bool eyesOverAccessoire = false;
  bool disableBottomShadow = false;
  glm::vec4 bloodColor{0.75f, 0.1f, 0.15f, 1.0f};
  glm::vec4 eyesColor{1.0f, 1.0f, 1.0f, 1.0f};
  Rarity rarity = Rarity::Common;
  int bossLevelID = 0;  // the special level whose skin egg gives this skin
  int postcardBGID = 0;
  bool useSpecificInactiveSprite = false;
  bool canBeObtained = false;
  std::shared_ptr<engine::Sprite> specificInactiveSprite;  // the wardrobe's slot while not owned
};

}  // namespace quimbly
