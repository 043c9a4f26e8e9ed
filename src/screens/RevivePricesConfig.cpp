// Minimal stand-in until the game-over screen is built.
#include "screens/RevivePricesConfig.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace quimbly {

int RevivePricesConfig::GetRevivePrice(int numberOfRevives) const {
  if (revivePrices.empty()) {
    // An empty table is a broken asset: say so instead of reading outside the array.
    engine::Log::Error("RevivePricesConfig: revivePrices is empty");
    return 0;
  }
  const int last = static_cast<int>(revivePrices.size()) - 1;
  return revivePrices[static_cast<std::size_t>(std::clamp(numberOfRevives, 0, last))];
}

}  // namespace quimbly
