#pragma once
// Minimal stand-in until the eggs screen is built: the prices and sold-out flags game flow reads.
#include <functional>

#include "cosmetics/EggBoxPrice.h"
#include "platform/ui/UIScreen.h"

namespace quimbly {

class EggsScreen : public engine::ui::UIScreen {
 public:
  EggBoxPrice commonEggBoxPrice{Currency::Leaves, 300};
  EggBoxPrice rareEggBoxPrice{Currency::Gems, 100};
  bool commonBoxSoldOut = false;
  bool rareBoxSoldOut = false;

  EggBoxPrice CommonEggBoxPrice() const { return commonEggBoxPrice; }
  EggBoxPrice RareEggBoxPrice() const { return rareEggBoxPrice; }
  bool CommonBoxSoldOut() const { return commonBoxSoldOut; }
  bool RareBoxSoldOut() const { return rareBoxSoldOut; }
  // Whether the player's wallet can pay for a box that is not sold out.
  bool PlayerHasEnoughCurrencyForEgg() const;

  // The camera dive's scroll lock around an egg opening.
  void BindActionsWithEggsEvents(std::function<void()> onPreparation, std::function<void()> onFinished) {
    onEggPreparation = std::move(onPreparation);
    onEggOpened = std::move(onFinished);
  }
  void ResetEggs() {}

 private:
  std::function<void()> onEggPreparation, onEggOpened;
};

}  // namespace quimbly
