/*
 * Grows a box point by point and tests overlap.
 */
#pragma once
// World-space axis-aligned bounds on the XY plane.
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct Bounds2 {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool valid = false;

  void Add(glm::vec2 p) {
    if (!valid) {
      // The first point replaces the zero defaults, which would otherwise pull the origin in.
      min = max = p;
      valid = true;
    } else {
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
  }
  bool Overlaps(const Bounds2& o) const {
    // Boxes that only share an edge overlap.
    return valid && o.valid && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

}  // namespace engine
