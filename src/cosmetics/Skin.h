#pragma once
// Minimal stand-in until the skin catalogue is built: the fields the worm reads so far.
#include <memory>

#include <glm/vec4.hpp>

namespace engine {
class Material;
}

namespace quimbly {

struct Skin {
  int skinID = 0;
  // The worm mesh's two materials and the skin's own death material; none: the worm's standard
  // look.
  std::shared_ptr<engine::Material> skinMaterialBase;
  std::shared_ptr<engine::Material> skinMaterialTexture;
  bool useDeathMaterial = false;
  std::shared_ptr<engine::Material> skinDeathMaterial;
  bool deathTextureChangesBaseTexture = false;
  bool doNotChangeBaseTextureWithDeath = false;
  glm::vec4 bloodColor{0.75f, 0.1f, 0.15f, 1.0f};
  glm::vec4 eyesColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool eyesOverAccessoire = false;
  bool disableBottomShadow = false;
  int accessoireID = -1;
};

}  // namespace quimbly
