/*
 * Stores a box as two corners and answers point and overlap queries.
 */
#pragma once
// An axis-aligned box in world space.
#include <glm/vec2.hpp>

namespace engine {

struct Bounds2D {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 center() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 extents() const { return (max - min) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // Edges count: boxes spanning x 0 to 1 and 1 to 2 intersect if their y ranges meet.
  bool Intersects(const Bounds2D& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

}  // namespace engine
