#pragma once
// Moves a UI element out of the cut-outs once, when it starts: a Bottom element up by the bottom
// offset, a Top element down (and left) by the top offset. The offsets are screen pixels, turned
// into the canvas's units, so the element clears the cut-out whatever the canvas's scale.
#include "layout/SafeAreaObjectPosition.h"
#include "platform/core/Component.h"

namespace engine::ui {
class RectTransform;
}

namespace quimbly {

class SafeAreaControlledObject : public engine::Component {
 public:
  SafeAreaObjectPosition safeAreaObjectPosition = SafeAreaObjectPosition::Top;
  engine::Handle<engine::ui::RectTransform> rectTransform;  // the object's own when not set

  void Start() override;
  // Screen pixels per canvas unit for an element of a canvas (1 off any canvas).
  static float CanvasScale(const engine::GameObject& object);
};

}  // namespace quimbly
