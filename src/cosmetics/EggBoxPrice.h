/*
 * Pairs an amount with its currency; the default is zero leaves.
 */
#pragma once
#include "cosmetics/Currency.h"

namespace quimbly {

struct EggBoxPrice {
  Currency currency = Currency::Leaves;
  int amount = 0;
};

}  // namespace quimbly
