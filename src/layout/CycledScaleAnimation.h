#pragma once
// A looping scale pulse: every frame the local scale grows by `scaleStep` until its x reaches
// `maximumScale.x`, then snaps back to `minimumScale`. The step is per frame, so the pulse follows
// the frame rate.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace quimbly {

class CycledScaleAnimation : public engine::Component {
 public:
  glm::vec3 minimumScale{1.0f};
  glm::vec3 maximumScale{1.2f};
  glm::vec3 scaleStep{0.01f};

  void Update() override;
};

}  // namespace quimbly
