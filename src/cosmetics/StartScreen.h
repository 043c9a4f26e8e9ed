#pragma once
// Minimal stand-in until the start screen is built: a tap on the title starts the run.
#include "game_flow/UIScreen.h"

namespace quimbly {

class StartScreen : public UIScreen {
 public:
  void Update() override;
};

}  // namespace quimbly
