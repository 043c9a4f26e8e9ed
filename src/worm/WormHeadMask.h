#pragma once
// The worm's head: a sprite mask that trims the outline mesh, the cap that rounds the body's
// square front, and the two eyes, whose colour and drawing order follow the skin.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/vec4.hpp>

namespace engine {
class SpriteMask;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class WormHeadMask : public engine::Component {
 public:
  static constexpr int DEFAULT_SORTING_ORDER = 1;
  static constexpr int OVER_ACCESSOIRES_SORTING_ORDER = 5;

  // Scene data.
  engine::Handle<engine::SpriteRenderer> leftEye;
  engine::Handle<engine::SpriteRenderer> rightEye;
  engine::Handle<engine::SpriteRenderer> cap;
  engine::Handle<engine::SpriteMask> bodyMask;  // rounds the strip drawn just below the cap

  void ChangeColorEyes(glm::vec4 color);
  void SetEyesOverAccessoires();
  void ReturnEyesDefaultSortingOrder();
  // The mask trims the outline in (back, front], the body mask what is drawn at `back`; the cap
  // is drawn at `front`.
  void SetSortingRange(int back, int front);

 private:
  void SetEyesSortingOrder(int order);
};

}  // namespace quimbly
