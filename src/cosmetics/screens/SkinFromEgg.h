#pragma once
// The skin won from a skin egg, as the reveal shows it: a wardrobe skin item (no wardrobe behind
// it, so taps do nothing) whose own accessory sits a little higher; it pulses when put on.
#include "cosmetics/screens/SkinInWardrobe.h"

namespace quimbly {

class SkinFromEgg : public SkinInWardrobe {
 public:
  static constexpr glm::vec2 ACCESSOIRE_LIFT{0.0f, 25.0f};
  static constexpr float PULSE_SCALE = 1.2f;
  static constexpr float PULSE_STEP = 0.2f;

  // The picture of `skinID`, owned.
  void Show(int skinID);
  // Grows a little and back, with the skin-change sound.
  void Pulse();
};

}  // namespace quimbly
