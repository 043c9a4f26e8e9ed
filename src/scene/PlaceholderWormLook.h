#pragma once
// Until the worm's skinned body exists: a round blob per bone (and eyes on the head), added to
// bones as they appear, so the worm can be seen and steered.
#include "platform/core/Component.h"

namespace quimbly {

class PlaceholderWormLook : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace quimbly
