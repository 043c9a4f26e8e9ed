#pragma once
// How big a canvas unit is on the screen. The game's layouts are made for a portrait reference
// screen of 1080 x 1920 and scaled with the screen size.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine::ui {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // MatchWidthOrHeight blends the width and height ratios in log space by `matchWidthOrHeight`
  // (0: follow the width, 1: follow the height); Expand takes the smaller ratio (all of the
  // reference area stays visible), Shrink the larger one.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution = REFERENCE_RESOLUTION;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only

  // Screen pixels per canvas unit for a screen of this size.
  float ComputeScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace engine::ui
