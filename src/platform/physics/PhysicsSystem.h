#pragma once
// The scene's 2D physics on Box2D's collision pipeline (broad phase and shape tests; no
// dynamics: every body is kinematic). Each fixed step it places bodies and colliders from their
// transforms, finds the contacts that began and ended, and only then calls the components back:
// all exits of the step first, then enters and collisions. A collider that is disabled,
// deactivated or destroyed while touching a trigger produces the exit at once.
#include <memory>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSettings.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsSystem final : public SceneSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The scene's physics, added on first use.
  static PhysicsSystem& Of(Scene& scene);

  PhysicsSettings& settings();
  const PhysicsSettings& settings() const;

  void Step(float deltaTime);
  void OnFixedStep(Scene& scene, float fixedDeltaTime) override;
  void OnObjectDestroyed(GameObject& object) override;

  int colliderCount() const;
  int touchingCount() const;  // contacts touching after the last step

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider, bool reportExits);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
