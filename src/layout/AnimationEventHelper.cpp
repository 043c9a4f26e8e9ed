/*
 * Maps two message names to their event calls and returns false for other names; the message
 * argument is not used.
 */
#include "layout/AnimationEventHelper.h"

namespace quimbly {

bool AnimationEventHelper::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "TriggerAnimationEvent") {
    TriggerAnimationEvent();
    return true;
  }
  if (name == "TriggerSecondAnimationEvent") {
    TriggerSecondAnimationEvent();
    return true;
  }
  return false;
}

}  // namespace quimbly
