/*
 * Works out the screen pixels per canvas unit, from a constant factor or from the ratios of screen
 * to reference size.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  const float rw = screenSize.x / referenceResolution.x;
  const float rh = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(rw, rh);
    case ScreenMatchMode::Shrink: return std::max(rw, rh);
    default: {
      const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // A weighted geometric mean: ratios 0.5 and 2 at match 0.5 give 1, where a plain average
      // would give 1.25.
      return std::exp2(std::log2(rw) * (1.0f - match) + std::log2(rh) * match);
    }
  }
}

}  // namespace engine::ui
