#pragma once
// A trigger line at the far edge of a module: when the worm's body reaches it, the spawner swaps
// the background visuals, and the mask removes itself.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class VisualTransitionMask : public engine::Component {
 public:
  engine::Event<> visualTransitionMaskReached;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  bool ColliderTriggered() const { return colliderTriggered; }

 private:
  bool colliderTriggered = false;
};

}  // namespace quimbly
