#pragma once
// Shared by the controls: whether they take touches, and how they look when pressed or disabled.
// A control is interactable when its own flag is set and every canvas group above it allows it;
// touches that reach a control that is not interactable stop there and do nothing.
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  // The control and everything under it are drawn at this scale about its pivot while pressed.
  float pressedScale = 1.0f;

  // The graphic that takes the tint; the one on the same object when none is set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  bool IsInteractable() const;  // own flag, canvas groups, active and enabled
  bool IsPressed() const { return pressed_; }

  // Puts the tint on the target graphic; the UI system calls it every frame with the verdict of
  // the canvas groups above.
  void RefreshTransition(bool groupsAllow);

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  Handle<Graphic> target_;
  bool pressed_ = false;
  int pressPointer_ = -1;
};

}  // namespace engine::ui
