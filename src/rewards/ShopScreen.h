#pragma once
// Minimal stand-in until the shop is built: Escape closes it back to the state it was opened from.
#include "platform/ui/UIScreen.h"

namespace quimbly {

class ShopScreen : public engine::ui::UIScreen {
 public:
  void Update() override;
};

}  // namespace quimbly
