// Minimal stand-in until the eggs screen is built.
#include "cosmetics/screens/EggsScreen.h"

#include "progress/PlayerStuff.h"

namespace quimbly {

bool EggsScreen::PlayerHasEnoughCurrencyForEgg() const {
  const PlayerStuff* player = PlayerStuff::Instance();
  if (!player) return false;
  const bool commonAffordable = player->Leaves() >= commonEggBoxPrice.amount && !commonBoxSoldOut;
  const bool rareAffordable = player->Gems() >= rareEggBoxPrice.amount && !rareBoxSoldOut;
  return commonAffordable || rareAffordable;
}

}  // namespace quimbly
