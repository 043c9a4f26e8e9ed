#pragma once
// Activates `gameObjectToActivate` the first time the worm touches the trigger area; later
// touches do nothing.
#include "platform/core/Component.h"

namespace quimbly {

class TriggerAreaActivator : public engine::Component {
 public:
  engine::Handle<engine::GameObject> gameObjectToActivate;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  bool Triggered() const { return triggered; }

 private:
  bool triggered = false;
};

}  // namespace quimbly
