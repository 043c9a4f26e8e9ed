#pragma once
// The scrolling soil texture behind a module: it moves a little with the camera, for depth.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace quimbly {

class BackgroundTexture : public engine::Component {
 public:
  static constexpr float SCROLL_FACTOR = 0.043f;
  static constexpr float WRAP_LIMIT = 3.0f;

  int sortingOrder = 0;
  engine::Camera* mainCamera = nullptr;
  engine::MeshRenderer* meshRenderer = nullptr;

  void Awake() override;
  void LateUpdate() override;

  void ResetOffset();
  float Offset() const { return offset; }

 private:
  glm::vec3 previousCameraPosition{0.0f};
  float offset = 0.0f;
};

}  // namespace quimbly
