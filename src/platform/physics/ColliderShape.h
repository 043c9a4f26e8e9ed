#pragma once
// The world-space outline of a collider, shared by bounds() and the physics system.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/physics/Bounds2D.h"

namespace engine {

class Collider2D;

struct ColliderShape {
  bool circle = false;
  // False for shapes without area or with non-finite coordinates: they meet nothing.
  bool valid = false;
  std::array<glm::vec2, 4> corners{};  // box, counter-clockwise
  glm::vec2 center{0.0f};
  float radius = 0.0f;                 // circle

  Bounds2D bounds() const;
};

// Box corners go through the full matrix (so parents' scale and rotation apply, mirrored or
// not); a circle's radius takes the larger of the x and y scales.
ColliderShape ComputeColliderShape(const Collider2D& collider, const glm::mat4& localToWorld);

}  // namespace engine
