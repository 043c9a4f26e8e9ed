#pragma once
// One reward mark of a tail scale: reached at `requieredPoints`, it pays `rewardGemsCount` gems
// (the last mark of a scale pays its chest instead).
#include <cstdint>

namespace quimbly {

struct WormScaleRewardPoint {
  std::int32_t requieredPoints = 0;
  std::int32_t rewardGemsCount = 0;
};

}  // namespace quimbly
