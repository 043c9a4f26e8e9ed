#pragma once
// The gems of each day of the daily gift cycle (assets/config/daily_rewards.json). The fifth
// day's count is paid when there is no egg left to give.
#include <string>
#include <vector>

namespace quimbly {

struct DailyRewardsConfig {
  static constexpr const char* ASSET = "config/daily_rewards.json";

  // The asset's table replaces this one; kept in step with it for scenes built without assets.
  std::vector<int> rubiesCount{5, 10, 15, 20, 30};

  // Gems of `day` (1-5); 0 outside the cycle.
  int RubiesOfDay(int day) const;

  // Reads the table; false (and `error` naming the file and the field) when it is broken. A
  // relative path is taken under the assets folder.
  static bool Load(const std::string& path, DailyRewardsConfig& out, std::string* error = nullptr);
  static bool Parse(const std::string& text, const std::string& fileName, DailyRewardsConfig& out,
                    std::string* error = nullptr);
};

}  // namespace quimbly
