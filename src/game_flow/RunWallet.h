#pragma once
// What the game flow asks of the player's wallet: paying a revive and banking a run's takings.
// The inventory derives from it, so the hub needs no progress headers.
#include "platform/core/Component.h"

namespace quimbly {

class RunWallet : public engine::Component {
 public:
  // False (and nothing paid) when the wallet holds too few gems.
  virtual bool TryToPayGems(int amount) = 0;
  // Adds the leaves and gems of a run and saves the wallet.
  virtual void BankRunTakings(int leaves, int gems) = 0;
};

}  // namespace quimbly
