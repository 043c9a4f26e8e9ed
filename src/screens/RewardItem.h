#pragma once
// What a shop offer pays.
#include <cstdint>

namespace quimbly {

struct RewardItem {
  std::int32_t leafCount = 0;
  std::int32_t gemsCount = 0;
};

}  // namespace quimbly
