#pragma once
// Base of every full-screen panel and popup.
#include "platform/core/Component.h"

namespace engine::ui {

class UIScreen : public engine::Component {
 public:
  // One-time set-up a screen needs even while its object is inactive; the screens initializer
  // calls it at start.
  virtual void InitScreen() {}
};

}  // namespace engine::ui
