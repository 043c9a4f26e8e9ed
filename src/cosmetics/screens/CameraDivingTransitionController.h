#pragma once
// Minimal stand-in until the camera dives between the start screen, the wardrobe and the eggs
// are built: the scroll lock that popups over the start screen take, and the dive into the
// wardrobe, which is only logged and counted.
#include "platform/core/Component.h"

namespace quimbly {

class CameraDivingTransitionController : public engine::Component {
 public:
  static CameraDivingTransitionController* Instance();

  void BlockScreensScroll() { screensScrollBlocked = true; }
  void UnblockScreensScroll() { screensScrollBlocked = false; }
  bool ScreensScrollBlocked() const { return screensScrollBlocked; }

  void DiveIntoWardrobe(bool reset);
  int WardrobeDives() const { return wardrobeDives; }

 private:
  bool screensScrollBlocked = false;
  int wardrobeDives = 0;
};

}  // namespace quimbly
