#pragma once
// The side walls' scroll step of the current frame, for the pipes that slide along with them.
#include "platform/core/Event.h"

namespace quimbly {

struct ReliefEvents {
  // Raised once per frame by every active wall with its scroll step.
  inline static engine::Event<float> onReliefOffsetChanged;
};

}  // namespace quimbly
