#pragma once
// Asks the player, once, to rate the game on its store page. Shown while the game state is RateUs
// (after the first rare or legendary special level); both answers hand over to the tail scale.
// Stars pop in one by one, a worm climbs out of its hole and hops, looking left and right, until
// the popup closes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UIScreen.h"

namespace engine::ui {
class RectTransform;
}

namespace quimbly {

class RateUsPopup : public engine::ui::UIScreen {
 public:
  static constexpr float ANIMATION_STEP_TIME = 0.1f;
  static constexpr float APPEAR_DELAY = 0.2f;
  static constexpr float HOLE_TIME = 0.2f;
  static constexpr float WORM_RISE_TIME = 0.2f;
  static constexpr float WORM_UP_Y = -15.0f;
  static constexpr float JUMP_HEIGHT = 20.0f;
  static constexpr float EYES_TIME = 0.2f;
  static constexpr float JUMP_CYCLE_PAUSE = 2.0f;
  // The preference stored once the player has been asked: never again.
  static constexpr const char* PREFERENCE_KEY = "RateUs";

  // Scene data.
  std::vector<engine::Handle<engine::ui::RectTransform>> stars;  // in appearance order
  engine::Handle<engine::ui::RectTransform> worm, hole, eyes, yesButton, noButton;
  std::string googlePlayLink;  // the store page (a setting)

  // Whether the level end just passed should ask (a rare or legendary special level, and the
  // player was never asked); marks the player as asked when it says yes.
  static bool ShouldAskNow();

  void OnEnable() override;
  void OnDisable() override;

  void OnYesClick();
  void OnNoClick();
  void ClosePopup();

  void PrepairForAnimation();
  void StartAppearAnimation();
  void StarsAnimation();
  void AfterStarsAnimations();
  void WormAppear();
  void WormJumping();
  void WormJumpCycle();
  void ButtonsAppear();

  bool Jumping() const { return jumping; }
  int JumpsDone() const { return jumpsDone; }

 private:
  void JumpStep(int step);
  void StopAnimations();

  float wormHiddenY = 0.0f;
  bool wormHiddenYTaken = false;
  bool jumping = false;
  int jumpsDone = 0;
};

}  // namespace quimbly
