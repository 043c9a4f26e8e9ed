#pragma once
// The comic's last slide: the end of its animation completes the comic (the start-up scene then
// loads the main scene).
#include "platform/core/Component.h"
#include "platform/core/EventAccessors.h"

namespace quimbly {

class FinalSlide : public engine::Component {
 public:
  void TriggerSlideCompletion();
  QUIMBLY_EVENT_ACCESSORS(SlideComplete, onSlideComplete)

 private:
  engine::Event<> onSlideComplete;
};

}  // namespace quimbly
