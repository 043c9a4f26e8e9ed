#pragma once
// Minimal stand-in until the game-over screen is built: keys instead of buttons while the worm
// is dead (R revive for gems, V revive by video, Return restart, Escape exit).
#include "game_flow/UIScreen.h"

namespace quimbly {

class GameOverScreen : public UIScreen {
 public:
  void Update() override;
  void MarkAsTutorial() { isTutorial = true; }
  bool IsTutorial() const { return isTutorial; }

  void OnClickReviveForGems();
  void OnClickReviveForVideo();
  void OnClickRestart();
  void OnClickExit();

 private:
  bool isTutorial = false;
};

}  // namespace quimbly
