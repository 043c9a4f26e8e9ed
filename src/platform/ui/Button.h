#pragma once
// A control that raises `onClick` when a touch that began on it ends on it, while interactable.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  Event<> onClick;

  // Clicks the button from code (the bot, tests); nothing happens when it is not interactable.
  void Press();

  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine::ui
