#pragma once
// Minimal stand-in until the accessory catalogue is built: what the worm needs to wear one.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Scene.h"

namespace engine {
class Sprite;
}

namespace quimbly {

struct AccessoirePart {
  engine::Template accessoireObject;  // a sprite, created on the bone
  int targetBoneIndex = 0;
  glm::vec3 localPositionOnBone{0.0f};
  std::shared_ptr<engine::Sprite> deathStateSprite;  // first part of a skin's accessory
};

struct Accessoire {
  std::string accessoireName;
  int accessoireID = -1;
  std::vector<AccessoirePart> accessoireParts;
};

struct AccessoiresLibrary {
  std::vector<Accessoire> allAccessoires;
  std::vector<Accessoire> skinsRelatedAccessoires;

  // None for -1 or an ID no entry has.
  const Accessoire* GetAccessoireWithID(int id) const;
  const Accessoire* GetSkinRelatedAccessoireWithID(int id) const;
};

}  // namespace quimbly
