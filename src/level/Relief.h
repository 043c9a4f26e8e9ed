#pragma once
// A side wall, a child of the camera: pinned to its screen edge, its texture scrolls with the
// camera, and worm colliders touching it hold the worm against the wind's drift.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {
class Camera;
class SpriteMeshInstance;
}  // namespace engine

namespace quimbly {

class Relief : public engine::Component {
 public:
  static constexpr float SCROLL_FACTOR = 0.025f;
  static constexpr float HEIGHT = 1.2f;
  static constexpr float TALL_SCREEN_SIZE = 11.0f;
  static constexpr float TALL_SCREEN_SHIFT = 0.25f;

  engine::Camera* mainCamera = nullptr;                   // the camera it is a child of
  engine::SpriteMeshInstance* spriteMeshInstance = nullptr;

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // Keeps the scroll within one texture repeat (the spawner calls it at every visuals swap).
  void ResetOffset();
  void PlaceReliefOnTheEdge();

  float Offset() const { return offset; }
  float AdditionalOffset() const { return additionalOffset; }

 private:
  glm::vec3 previousCameraPosition{0.0f};
  float offset = 0.0f;
  float additionalOffset = 0.0f;
  bool placed = false;
  bool placedRight = false;
};

}  // namespace quimbly
