/*
 * Finds the other side's object; without a rigidbody it dereferences collider, which must then be
 * set.
 */
#include "platform/physics/Collision2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

GameObject& Collision2D::gameObject() const {
  return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Collision2D::transform() const { return gameObject().transform(); }

}  // namespace engine
