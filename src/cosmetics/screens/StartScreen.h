#pragma once
// Minimal stand-in until the start screen is built: a tap on the title starts the run.
#include "platform/ui/UIScreen.h"

namespace quimbly {

class StartScreen : public engine::ui::UIScreen {
 public:
  void Update() override;
};

}  // namespace quimbly
