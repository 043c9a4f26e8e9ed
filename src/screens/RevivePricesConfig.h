#pragma once
// Minimal stand-in until the game-over screen is built (it will load this from assets/config/).
// Gem prices of the revives of one run.
#include <vector>

namespace quimbly {

struct RevivePricesConfig {
  std::vector<int> revivePrices{10, 20, 40, 80};

  // The price of the revive after `numberOfRevives` revives; past the table's end the last price.
  int GetRevivePrice(int numberOfRevives) const;
};

}  // namespace quimbly
