#pragma once
// A moving body for the colliders on its object and below it. Bodies are kinematic: placed from
// their transform before every physics step and never pushed by contacts. Contacts are found
// between a body's colliders and any collider not on the same body; two static colliders never
// meet.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

class PhysicsSystem;

class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  glm::vec2 position() const;  // world, from the transform
  float rotation() const;      // degrees about z
  // How fast the transform moved over the last physics step.
  glm::vec2 velocity() const { return velocity_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;

  PhysicsSystem* system_ = nullptr;
  int slot_ = -1;
  glm::vec2 velocity_{0.0f};
  glm::vec2 lastPosition_{0.0f};
  bool placed_ = false;
};

}  // namespace engine
