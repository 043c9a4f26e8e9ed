#pragma once
// Destroys its object once `delay` seconds of frame time have passed (on the first frame for 0).
#include "platform/core/Component.h"

namespace quimbly {

class DestroyWithDelay : public engine::Component {
 public:
  float delay = 1.0f;  // counted down

  void Update() override;
};

}  // namespace quimbly
