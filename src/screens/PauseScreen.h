#pragma once
// Minimal stand-in until the HUD's pause button and the pause screen are built: P pauses and
// resumes, Escape while paused leaves to the start screen.
#include "game_flow/UIScreen.h"

namespace quimbly {

class PauseScreen : public UIScreen {
 public:
  void Update() override;
};

}  // namespace quimbly
