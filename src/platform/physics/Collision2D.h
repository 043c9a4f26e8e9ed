#pragma once
// What a component learns when a solid collision begins. Names follow the usual engine
// convention: `collider` is the other one, `otherCollider` the receiver's own.
#include <array>

#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};  // unit, from the other collider toward the receiver's own
  float separation = 0.0f; // negative while the shapes overlap
};

struct Collision2D {
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body, nullptr when static
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's own body
  glm::vec2 relativeVelocity{0.0f};       // other body's velocity minus own
  int contactCount = 0;
  std::array<ContactPoint2D, 2> contacts{};

  // The other side's body object, or its collider's object when it has no body.
  GameObject& gameObject() const;
  Transform& transform() const;
  const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

}  // namespace engine
