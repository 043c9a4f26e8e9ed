#pragma once
// A circle of `radius` around `offset`; the radius grows with the larger of the x and y scales.
#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(Shape::Circle) {}

  float radius = 0.5f;
};

}  // namespace engine
