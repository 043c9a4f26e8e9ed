#pragma once
// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object or
// its parents, otherwise it is static. Its shape follows the object's transform (position,
// rotation, scale); contacts are found in the physics step and reported after it to the
// components of the collider's object and of the object carrying its body.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Bounds2D.h"

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  enum class Shape { Box, Circle };

  ~Collider2D() override;

  // A trigger reports enter and exit and stops nothing; two solids report a collision.
  bool isTrigger = false;
  // Centre of the shape in the object's local space.
  glm::vec2 offset{0.0f};

  Shape shape() const { return shape_; }
  // World box around the shape where the transform places it now (also while disabled).
  Bounds2D bounds() const;
  // The body the collider moves with; nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider2D(Shape shape) : shape_(shape) {}

 private:
  friend class PhysicsSystem;

  Shape shape_;
  PhysicsSystem* system_ = nullptr;
  int slot_ = -1;  // in the system while enabled and active
};

}  // namespace engine
