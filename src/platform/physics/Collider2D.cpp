#include "platform/physics/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally OnDisable has already left the physics; this is the safety net, without callbacks
  // (the derived part of this collider is gone, so nobody may be handed it).
  if (system_ && slot_ >= 0) system_->Unregister(*this, false);
}

Bounds2D Collider2D::bounds() const {
  return ComputeColliderShape(*this, transform().localToWorldMatrix()).bounds();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->enabled()) return body;
  return nullptr;
}

void Collider2D::OnEnable() { PhysicsSystem::Of(scene()).Register(*this); }

void Collider2D::OnDisable() {
  if (system_ && slot_ >= 0) system_->Unregister(*this, true);
}

}  // namespace engine
