#pragma once
// Bridges two animation events to code: an animation calls TriggerAnimationEvent or
// TriggerSecondAnimationEvent at its frames, and listeners hear them.
#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class AnimationEventHelper : public engine::Component {
 public:
  void TriggerAnimationEvent() { animationEvent.Invoke(); }
  void TriggerSecondAnimationEvent() { secondAnimationEvent.Invoke(); }

  // `owner` (optional) ties the action to an object's life.
  void SubscribeActionToEvent(std::function<void()> action, const engine::Object* owner = nullptr) {
    animationEvent.AddListener(std::move(action), owner);
  }
  void SubscribeActionToSecondEvent(std::function<void()> action, const engine::Object* owner = nullptr) {
    secondAnimationEvent.AddListener(std::move(action), owner);
  }

  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

 private:
  engine::Event<> animationEvent;
  engine::Event<> secondAnimationEvent;
};

}  // namespace quimbly
