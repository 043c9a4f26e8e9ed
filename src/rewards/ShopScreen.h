#pragma once
// Minimal stand-in until the shop is built: Escape closes it back to the state it was opened from.
#include "game_flow/UIScreen.h"

namespace quimbly {

class ShopScreen : public UIScreen {
 public:
  void Update() override;
};

}  // namespace quimbly
