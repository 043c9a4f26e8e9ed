#pragma once
// A rectangle of `size` around `offset`, in the object's local space.
#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(Shape::Box) {}

  glm::vec2 size{1.0f};
};

}  // namespace engine
