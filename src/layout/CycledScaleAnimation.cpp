/*
 * Reads the current local scale each frame, so the transform itself holds the pulse's progress.
 */
#include "layout/CycledScaleAnimation.h"

#include "platform/core/Transform.h"

namespace quimbly {

void CycledScaleAnimation::Update() {
  const glm::vec3 scale = transform().localScale();
  transform().SetLocalScale(scale.x >= maximumScale.x ? minimumScale : scale + scaleStep);
}

}  // namespace quimbly
