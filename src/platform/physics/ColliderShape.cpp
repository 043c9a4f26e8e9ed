/*
 * Turns a collider and its matrix into a world-space circle or four box corners, and derives the
 * enclosing box from them. The geometry is filled in even when the shape is unusable, so the valid
 * flag has to be checked before it goes to the broad phase.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"

namespace engine {

namespace {

// Below this a shape is treated as having no extent.
constexpr float MIN_EXTENT = 1e-5f;
// Beyond this the broad phase's box arithmetic would overflow; such a shape meets nothing.
constexpr float MAX_COORDINATE = 1e9f;

glm::vec2 ToWorld(const glm::mat4& m, glm::vec2 p) {
  const glm::vec4 w = m * glm::vec4(p.x, p.y, 0.0f, 1.0f);
  return {w.x, w.y};
}

// NaN fails both comparisons, so it is rejected along with infinities.
bool Usable(glm::vec2 v) { return std::abs(v.x) <= MAX_COORDINATE && std::abs(v.y) <= MAX_COORDINATE; }

}  // namespace

Bounds2D ColliderShape::bounds() const {
  if (circle) return {center - glm::vec2(radius), center + glm::vec2(radius)};
  Bounds2D b{corners[0], corners[0]};
  for (const glm::vec2& c : corners) {
    b.min = glm::min(b.min, c);
    b.max = glm::max(b.max, c);
  }
  return b;
}

ColliderShape ComputeColliderShape(const Collider2D& collider, const glm::mat4& m) {
  ColliderShape s;
  s.center = ToWorld(m, collider.offset);
  if (collider.shape() == Collider2D::Shape::Circle) {
    const auto& circle = static_cast<const CircleCollider2D&>(collider);
    // The first two matrix columns are the transformed x and y axes, so their lengths are the
    // scales: 2 and 3 turn radius 0.5 into 1.5.
    const float scale = std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
    s.circle = true;
    s.radius = std::abs(circle.radius) * scale;
    s.valid = Usable(s.center) && s.radius >= MIN_EXTENT && s.radius <= MAX_COORDINATE;
    return s;
  }

  const auto& box = static_cast<const BoxCollider2D&>(collider);
  const glm::vec2 h = glm::abs(box.size) * 0.5f;
  const glm::vec2 o = collider.offset;
  s.corners = {ToWorld(m, o + glm::vec2(-h.x, -h.y)), ToWorld(m, o + glm::vec2(h.x, -h.y)),
               ToWorld(m, o + glm::vec2(h.x, h.y)), ToWorld(m, o + glm::vec2(-h.x, h.y))};
  const glm::vec2 e1 = s.corners[1] - s.corners[0];
  const glm::vec2 e2 = s.corners[3] - s.corners[0];
  // Positive when the corners run counter-clockwise. The physics system's edge normals point
  // outward only in that order, so a mirrored box, such as a unit box with x scale -1 (area -1),
  // gets corners 1 and 3 swapped.
  float area = e1.x * e2.y - e1.y * e2.x;
  if (area < 0.0f) {  // mirrored by a negative scale or a half turn about x or y
    std::swap(s.corners[1], s.corners[3]);
    area = -area;
  }
  // The area test also catches a box sheared flat, whose edges are long but parallel.
  s.valid = Usable(s.corners[0]) && Usable(s.corners[1]) && Usable(s.corners[2]) &&
            Usable(s.corners[3]) && glm::length(e1) >= MIN_EXTENT &&
            glm::length(e2) >= MIN_EXTENT && area >= MIN_EXTENT * MIN_EXTENT;
  return s;
}

}  // namespace engine
