#pragma once
// One accessory: worn on top of the skin, one or more parts pinned to the worm's bones.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "cosmetics/AccessoireRarity.h"
#include "platform/core/Scene.h"

namespace engine {
class Sprite;
}

namespace quimbly {

struct AccessoirePart {
  engine::Template accessoireObject;  // a sprite, created on the bone
  int targetBoneIndex = 0;            // in the worm's bone chain, head first
  glm::vec3 localPositionOnBone{0.0f};
  // Swapped in on the first part of a skin's accessory when the whole worm dies.
  std::shared_ptr<engine::Sprite> deathStateSprite;
};

struct Accessoire {
  std::string accessoireName;
  int accessoireID = -1;
  AccessoireRarity accessoireRarity = AccessoireRarity::Common;
  std::vector<AccessoirePart> accessoireParts;  // a skin's accessory uses only the first
  // The interface's picture: over a worm preview in item slots, egg reveals and dummies at
  // `anchoredPosition`; on the large previews at `previewPosition` with `previewSize`.
  std::shared_ptr<engine::Sprite> accessoireSprite;
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 previewPosition{0.0f};
  glm::vec2 previewSize{0.0f};
};

}  // namespace quimbly
