/*
 * Follows bone links upward through the object hierarchy and downward through the child handle.
 */
#include "platform/render/Bone2D.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

Bone2D* Bone2D::parentBone() const {
  // Starting one object up keeps the bone from finding itself.
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponentInParent<Bone2D>() : nullptr;
}

float Bone2D::localLength() const {
  if (Bone2D* c = child()) {
    const float x = c->transform().localPosition().x;
    // A child at x -2 gives 0, not length_.
    return x > 0.0f ? x : 0.0f;
  }
  return length_;
}

glm::vec3 Bone2D::endPosition() const {
  const Transform& t = transform();
  const glm::vec3 axis = t.TransformDirection(glm::vec3(1.0f, 0.0f, 0.0f));
  return t.position() + axis * localLength();
}

}  // namespace engine
