/*
 * Raises the click event for pointer clicks and code presses alike.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& e) {
  (void)e;
  Press();
}

}  // namespace engine::ui
