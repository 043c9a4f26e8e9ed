#pragma once
// One tail scale: how many points it holds, its marks in increasing order of points (the last is
// the final mark), and the chest the final mark pays. The chest's picture is chosen by its
// rarity when the screens are built.
#include <cstdint>
#include <vector>

#include "rewards/WormScaleRewardPoint.h"
#include "worm/ScaleChestRarity.h"

namespace quimbly {

struct WormScaleConfig {
  std::int32_t scaleSize = 0;
  std::vector<WormScaleRewardPoint> rewardPoints;
  ScaleChestRarity finalChestRarity = ScaleChestRarity::Wood;
  std::int32_t finalChestGemsCount = 0;  // gems such a chest pours when it is opened
};

}  // namespace quimbly
