/*
 * Turns the daily gift JSON into a table of gem counts and looks counts up by day. Load reads the
 * text and hands it to Parse, which checks every entry into a local table first. The caller's
 * config is replaced only after the last check, so a failed load leaves its earlier counts usable.
 */
#include "progress/DailyRewardsConfig.h"


#include <nlohmann/json.hpp>

#include "persistence/DailyRewardData.h"
#include "platform/core/Files.h"

namespace quimbly {

namespace {
// Also keeps every accepted count well inside int, so the narrowing get<int> in Parse loses
// nothing.
constexpr long long MAX_GEMS = 100000;

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}
}  // namespace

int DailyRewardsConfig::RubiesOfDay(int day) const {
  // Days count from 1: day 5 reads index 4, while day 0, or day 6 of a five-entry table, gives 0.
  if (day < 1 || static_cast<std::size_t>(day) > rubiesCount.size()) return 0;
  return rubiesCount[static_cast<std::size_t>(day - 1)];
}

bool DailyRewardsConfig::Load(const std::string& path, DailyRewardsConfig& out, std::string* error) {
  const std::optional<std::string> text = engine::ReadAssetText(path, error);
  return text && Parse(*text, path, out, error);
}

bool DailyRewardsConfig::Parse(const std::string& text, const std::string& fileName, DailyRewardsConfig& out,
                               std::string* error) {
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return Fail(error, fileName + ": not a JSON object");
  const auto counts = root.find("rubiesCount");
  if (counts == root.end() || !counts->is_array()) return Fail(error, fileName + ": rubiesCount: missing or not an array");
  if (counts->size() != DAILY_REWARD_DAYS)
    return Fail(error, fileName + ": rubiesCount: needs " + std::to_string(DAILY_REWARD_DAYS) + " entries, one a day");
  std::vector<int> table;
  for (std::size_t i = 0; i < counts->size(); ++i) {
    const nlohmann::json& count = (*counts)[i];
    // The type test comes first because get would convert a fraction: 2.5 is refused here, not cut
    // to 2.
    if (!count.is_number_integer() || count.get<long long>() < 1 || count.get<long long>() > MAX_GEMS)
      return Fail(error, fileName + ": rubiesCount[" + std::to_string(i) + "]: not a gem count (1 to " +
                             std::to_string(MAX_GEMS) + ")");
    table.push_back(count.get<int>());
  }
  out.rubiesCount = std::move(table);
  return true;
}

}  // namespace quimbly
