#pragma once
// Per-object adjustments for large tablets, applied once when started: only on an iPad (by the
// device's model name) or a screen exactly 2048 pixels wide, each listed object gets its scale
// and then its offset added to its local position.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {
class Transform;
}

namespace quimbly {

class IPadLayoutScaler : public engine::Component {
 public:
  static constexpr int TABLET_WIDTH = 2048;

  struct ObjectScalePair {
    engine::Transform* objectTransform = nullptr;
    glm::vec2 scale{1.0f};
  };
  struct ObjectOffsetPair {
    engine::Transform* objectTransform = nullptr;
    glm::vec3 offset{0.0f};
  };
  std::vector<ObjectScalePair> objectScalePairs;
  std::vector<ObjectOffsetPair> objectOffsetPairs;
  // The device's model name (the desktop has none).
  static std::string deviceModel;

  void Start() override;
  static bool IsLargeTablet(const std::string& model, int screenWidth);
};

}  // namespace quimbly
