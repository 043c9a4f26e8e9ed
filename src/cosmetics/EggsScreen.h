#pragma once
// Minimal stand-in until the eggs screen is built: the prices and sold-out flags game flow reads.
#include "cosmetics/EggBoxPrice.h"
#include "game_flow/UIScreen.h"

namespace quimbly {

class EggsScreen : public UIScreen {
 public:
  EggBoxPrice commonEggBoxPrice{Currency::Leaves, 300};
  EggBoxPrice rareEggBoxPrice{Currency::Gems, 100};
  bool commonBoxSoldOut = false;
  bool rareBoxSoldOut = false;

  EggBoxPrice CommonEggBoxPrice() const { return commonEggBoxPrice; }
  EggBoxPrice RareEggBoxPrice() const { return rareEggBoxPrice; }
  bool CommonBoxSoldOut() const { return commonBoxSoldOut; }
  bool RareBoxSoldOut() const { return rareBoxSoldOut; }
};

}  // namespace quimbly
