#pragma once
// The root of an interface drawn over the game (screen-space overlay). Its rectangle covers the
// screen: the canvas object sits at the screen's centre and is scaled by the CanvasScaler on the
// same object, so world positions of its elements are screen pixels (origin bottom-left).
// Root canvases are drawn in `sortingOrder` (equal orders by creation), each in hierarchy order.
// A canvas lives on a root object with a RectTransform (and its CanvasScaler, added before it);
// one nested in another is drawn as part of the outer one.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  float scaleFactor() const { return scaleFactor_; }
  // Sizes the canvas for a screen of this many pixels (the UI system does it every frame).
  void UpdateLayout(glm::vec2 screenSize);

  // Enabled canvases of every scene, in the order they were enabled.
  static const std::vector<Canvas*>& Enabled();
  long EnableSerial() const { return enableSerial_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.0f;
  long enableSerial_ = 0;
};

}  // namespace engine::ui
