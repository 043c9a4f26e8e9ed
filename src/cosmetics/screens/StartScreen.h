#pragma once
// Minimal stand-in until the start screen is built: a tap starts the run. Once the Wormhole
// skill is earned, a tap on the lowest fifth of the screen (or W) starts it deeper instead, after
// a rewarded video ("StartGameWormhole"); a failed video starts nothing. Each showing lets the
// daily gift open when one is due, and taps wait while a popup holds the scroll lock.
#include <string>

#include "platform/ui/UIScreen.h"

namespace quimbly {

class StartScreen : public engine::ui::UIScreen {
 public:
  static constexpr float WORMHOLE_ZONE = 0.2f;  // of the screen's height, from the bottom

  void OnEnable() override;
  void Update() override;

  void StartGameWormholeClicked();
  // "Start lvl N" while the Wormhole skill is earned, else "".
  static std::string WormholeButtonText();

 private:
  bool startButtonPressed = false;
};

}  // namespace quimbly
