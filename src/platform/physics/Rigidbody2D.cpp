/*
 * Ties registration with the scene's physics to enabling, and reads the pose live from the
 * transform.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  // A body that is not registered has slot -1 and skips this.
  if (system_ && slot_ >= 0) system_->Unregister(*this);
}

glm::vec2 Rigidbody2D::position() const {
  const glm::vec3 p = transform().position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return transform().eulerAngles().z; }

void Rigidbody2D::OnEnable() { PhysicsSystem::Of(scene()).Register(*this); }

void Rigidbody2D::OnDisable() {
  if (system_ && slot_ >= 0) system_->Unregister(*this);
}

}  // namespace engine
